#pragma once

// A serial port the way a plain program uses one: open(2) on the device, a raw
// 9600 baud 7E1 line, blocking write(2), tcdrain(3) and read(2). The benchmarks'
// reference for what the utility's serial path adds.

#include <simreader/FileDescriptor.h>

#include <string>
#include <string_view>

namespace bench {

class PlainPort {
public:
    explicit PlainPort(const std::string& device);

    // Writes all of `bytes` and waits until they have left; false on a failure.
    bool Send(std::string_view bytes);
    // Waits for bytes and appends what one read gives; false at the end of the
    // line or on a failure.
    bool ReadSome(std::string& into);
    // Reads until the last byte read is a CR; false if the line ends first.
    bool ReadReply();

private:
    simreader::FileDescriptor m_fd;
};

} // namespace bench
