#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <simreader/FileDescriptor.h>

// The host's end of the line, opened the way the application opens a serial port. Every wait
// has a deadline far beyond anything a loaded machine needs, so a slow run never fails a test.
class HostPort {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kDeadline = std::chrono::seconds(10);

    explicit HostPort(const std::string& path);

    // Writes all of `bytes`; returns the time just before the first byte went.
    Clock::time_point Write(std::string_view bytes);

    // Reads until `terminator` has arrived, the line hangs up or the deadline passes; returns
    // everything read. LastArrival() then tells when the final read returned.
    std::string ReadThrough(char terminator = '\r');

    // Reads until the line hangs up; false if it doesn't by the deadline.
    bool WaitForHangUp();

    Clock::time_point LastArrival() const { return m_lastArrival; }
    void Close() { m_fd.Reset(); }

private:
    simreader::FileDescriptor m_fd;
    Clock::time_point m_lastArrival;
};
