#include "PtyPair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace simreader {

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void MakeRaw(int fd, const char* what) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        ThrowErrno(what);
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        ThrowErrno(what);
    }
}

} // namespace

PtyPair::PtyPair(bool holdSlave) {
    m_master.Reset(::posix_openpt(O_RDWR | O_NOCTTY));
    if (!m_master.IsOpen()) {
        ThrowErrno("posix_openpt");
    }
    const int fd = m_master.Get();
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ThrowErrno("fcntl on pty master");
    }
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        ThrowErrno("grantpt/unlockpt");
    }
    std::array<char, 128> path{};
    if (const int error = ::ptsname_r(fd, path.data(), path.size()); error != 0) {
        throw std::system_error(error, std::generic_category(), "ptsname_r");
    }
    m_slavePath = path.data();

    // Terminal settings made through the master apply to the slave's line discipline, so raw mode
    // is in place before the host opens the port, even when we never open the slave ourselves.
    // Opening and closing the slave here would instead leave the master in the hung-up state.
    MakeRaw(fd, "raw mode on pty master");
    if (holdSlave) {
        m_slave.Reset(::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (!m_slave.IsOpen()) {
            ThrowErrno("open pty slave");
        }
        MakeRaw(m_slave.Get(), "raw mode on pty slave");
    }
}

void PtyPair::Close() noexcept {
    m_master.Reset();
    m_slave.Reset();
}

} // namespace simreader
