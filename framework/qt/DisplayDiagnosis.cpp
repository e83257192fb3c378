#include "DisplayDiagnosis.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace framework {

namespace {

using Cause = PlatformFailure::Cause;

// Whether something accepts a connection on the Unix socket at `path`; a
// leading zero byte names a socket in the abstract namespace.
bool UnixSocketAccepts(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                         (path[0] == '\0' ? 0 : 1));
    bool accepts = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return accepts;
}

bool TcpAccepts(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool accepts = false;
    for (addrinfo* a = found; a && !accepts; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0) {
            accepts = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
            close(fd);
        }
    }
    freeaddrinfo(found);
    return accepts;
}

// Whether an X server takes connections at all where the display name points,
// the way the X library reaches it: a local name by its socket, in the
// abstract namespace or the file system, any other host over TCP.
bool XServerAccepts(const std::string& host, int number) {
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        return UnixSocketAccepts(std::string(1, '\0') + socket) || UnixSocketAccepts(socket);
    }
    return TcpAccepts(host, 6000 + number);
}

// The X library's error for a connection to the display, or 0.
int ConnectionError(const char* display) {
    // Given somewhere to put the screen number, the library also checks that
    // the server has that screen.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return error;
}

Cause XCause(const char* display) {
    if (!display) {
        return Cause::DisplayUnset;
    }
    if (!*display) {
        return Cause::DisplayEmpty;
    }
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    if (!xcb_parse_display(display, &host, &number, &screen)) {
        return Cause::NotADisplayName;
    }
    const std::string hostName = host;
    std::free(host);
    int error = ConnectionError(display);
    // A lone server resets once its last client (Qt's failed connection) has
    // gone, and drops a connection that arrives meanwhile: ask again while it
    // takes connections, as one that refuses authorisation refuses every time.
    for (int again = 0; again < 3 && error == XCB_CONN_ERROR && XServerAccepts(hostName, number);
         ++again) {
        error = ConnectionError(display);
    }
    switch (error) {
    case 0:
        return Cause::Unknown;
    case XCB_CONN_CLOSED_PARSE_ERR:
        return Cause::NotADisplayName;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return Cause::NoSuchScreen;
    default:
        // The X library tells a server that refuses the connection (as it does
        // without the right authorisation) from one that isn't there only by
        // whether the connection was accepted first.
        return XServerAccepts(hostName, number) ? Cause::AuthorisationRefused : Cause::NoServer;
    }
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY (wayland-0 when
// unset), in XDG_RUNTIME_DIR unless it is a path of its own.
bool WaylandCompositorAnswers(const std::string& name) {
    if (name.front() == '/') {
        return UnixSocketAccepts(name);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && UnixSocketAccepts(std::string(runtime) + "/" + name);
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

PlatformFailure DiagnosePlatform(const std::string& platform, bool installed) {
    if (platform == "xcb") {
        const char* display = std::getenv("DISPLAY");
        PlatformFailure failure{platform, installed ? XCause(display) : Cause::NotInstalled,
                                display ? display : ""};
        return failure;
    }
    if (platform.rfind("wayland", 0) == 0) {
        std::string name = Variable("WAYLAND_DISPLAY");
        name = name.empty() ? "wayland-0" : name;
        // Without a compositor the plugin would fail as well: that is the
        // cause a user can act on first.
        Cause cause = !WaylandCompositorAnswers(name) ? Cause::NoCompositor
                      : installed                     ? Cause::Unknown
                                                      : Cause::NotInstalled;
        return {platform, cause, name};
    }
    return {platform, installed ? Cause::Unknown : Cause::NotInstalled, ""};
}

std::vector<TriedPlatform> TriedPlatforms(const std::vector<std::string>& messages) {
    // Qt names each platform it gives up on, found or not, in this form.
    static const std::regex kGaveUp(R"(Could not (find|load) the Qt platform plugin "([^"]*)\")");
    std::vector<TriedPlatform> tried;
    for (const auto& message : messages) {
        std::smatch match;
        if (std::regex_search(message, match, kGaveUp)) {
            tried.push_back({match[2].str(), match[1].str() == "load"});
        }
    }
    if (!tried.empty()) {
        return tried;
    }
    // Messages of another wording: the platform asked for, or Qt's default.
    std::string chosen = Variable("QT_QPA_PLATFORM");
    tried.push_back({chosen.empty() ? "xcb" : chosen, true});
    return tried;
}

} // namespace framework
