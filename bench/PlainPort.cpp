/*
 * Opens a serial device, sets its line up and moves bytes with blocking calls, starting again when
 * a signal interrupts a read or write. If the device did not open, sending and reading return
 * false.
 */
#include "PlainPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace bench {

PlainPort::PlainPort(const std::string& device) : m_fd(::open(device.c_str(), O_RDWR | O_NOCTTY)) {
    termios line{};
    if (!m_fd.IsOpen() || ::tcgetattr(m_fd.Get(), &line) != 0) {
        return;
    }
    ::cfmakeraw(&line);
    // cfmakeraw selects eight bits without parity, so seven bits and parity have to be set after
    // it.
    line.c_cflag = (line.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | CLOCAL | CREAD;
    ::cfsetspeed(&line, B9600);
    ::tcsetattr(m_fd.Get(), TCSANOW, &line);
}

bool PlainPort::Send(std::string_view bytes) {
    while (m_fd.IsOpen() && !bytes.empty()) {
        ssize_t n = ::write(m_fd.Get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        // A write may take only part of the bytes; the rest goes in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return m_fd.IsOpen() && ::tcdrain(m_fd.Get()) == 0;
}

bool PlainPort::ReadSome(std::string& into) {
    char chunk[4096];
    for (;;) {
        ssize_t n = m_fd.IsOpen() ? ::read(m_fd.Get(), chunk, sizeof chunk) : -1;
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        into.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
}

bool PlainPort::ReadReply() {
    std::string reply;
    // Only the last byte counts: after "a\rb" the loop reads on.
    while (reply.empty() || reply.back() != '\r') {
        if (!ReadSome(reply)) {
            return false;
        }
    }
    return true;
}

} // namespace bench
