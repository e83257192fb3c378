/*
 * Tests a Unix socket by connecting to it and closing the connection at once, so the listener sees
 * a short-lived client.
 */
#include "UnixSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace testsupport {

bool UnixSocketAnswers(const std::string& name) {
    sockaddr_un address{};
    // A name as long as sun_path is refused, leaving room for a path's final zero, which the
    // zeroed address supplies.
    if (name.empty() || name.size() >= sizeof address.sun_path) {
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.data(), name.size());
    // An abstract name is not terminated; a path is.
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() +
                                         (name[0] == '\0' ? 0 : 1));
    bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return answers;
}

} // namespace testsupport
