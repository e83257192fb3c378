#pragma once

#include <string>

#include "FileDescriptor.h"

namespace simreader {

// A pseudo-terminal pair: the simulator serves the master, the host opens the slave path as if it
// were a serial port. The line is raw both ways, so CR, LF and bytes above 0x7F pass untouched and
// nothing is echoed.
//
// With `holdSlave` the simulator keeps its own descriptor on the slave. The host can then open and
// close the port freely without the master ever reporting a hang-up; without it, the master reads
// EIO and polls POLLHUP whenever the host has the port closed.
class PtyPair {
public:
    // Throws std::system_error when the pair can't be made.
    explicit PtyPair(bool holdSlave);

    int MasterFd() const noexcept { return m_master.Get(); }
    const std::string& SlavePath() const noexcept { return m_slavePath; }
    bool IsOpen() const noexcept { return m_master.IsOpen(); }

    // Closes both ends; a host that has the slave open sees a hang-up.
    void Close() noexcept;

private:
    FileDescriptor m_master;
    FileDescriptor m_slave;
    std::string m_slavePath;
};

} // namespace simreader
