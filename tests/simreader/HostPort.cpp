/*
 * Opens a terminal device raw and non-blocking and moves bytes over it for a test that plays the
 * host. The loops poll in 100 ms steps and then try the transfer, so the reading ones notice their
 * deadline about one step late at most. ReadThrough leaves the time of its last successful read
 * for LastArrival. Failures to open, configure or write are thrown as std::system_error.
 */
#include "HostPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace {

// Call it straight after the failing call, as another library call in between may overwrite errno.
[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

HostPort::HostPort(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    if (!m_fd.IsOpen()) {
        ThrowErrno("open slave");
    }
    // Raw mode stops the terminal from echoing, holding input back until a line ends or turning CR
    // into newline.
    termios settings{};
    if (::tcgetattr(m_fd.Get(), &settings) != 0) {
        ThrowErrno("tcgetattr");
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(m_fd.Get(), TCSANOW, &settings) != 0) {
        ThrowErrno("tcsetattr");
    }
}

HostPort::Clock::time_point HostPort::Write(std::string_view bytes) {
    const auto started = Clock::now();
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd.Get(), bytes.data(), bytes.size());
        // A full buffer (EAGAIN) or a signal (EINTR) is no failure: the rest goes out on a later
        // turn.
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            ThrowErrno("write to slave");
        }
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        if (!bytes.empty()) {
            pollfd fd{m_fd.Get(), POLLOUT, 0};
            ::poll(&fd, 1, 100);
        }
    }
    return started;
}

std::string HostPort::ReadThrough(char terminator) {
    std::string received;
    const auto deadline = Clock::now() + kDeadline;
    while (received.find(terminator) == std::string::npos && Clock::now() < deadline) {
        pollfd fd{m_fd.Get(), POLLIN, 0};
        ::poll(&fd, 1, 100);
        std::array<char, 256> buffer{};
        const ssize_t count = ::read(m_fd.Get(), buffer.data(), buffer.size());
        if (count > 0) {
            m_lastArrival = Clock::now();
            // A chunk may run past the terminator; the extra bytes are returned too, not kept for
            // the next call.
            received.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (count == 0 || errno == EIO) {
            break;
        }
    }
    return received;
}

bool HostPort::WaitForHangUp() {
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
        pollfd fd{m_fd.Get(), POLLIN, 0};
        ::poll(&fd, 1, 100);
        if (fd.revents & POLLHUP) {
            return true;
        }
        // Input that still arrives is drained and dropped, or poll would keep returning at once.
        std::array<char, 256> buffer{};
        const ssize_t count = ::read(m_fd.Get(), buffer.data(), buffer.size());
        if (count == 0 || (count < 0 && errno == EIO)) {
            return true;
        }
    }
    return false;
}
