#include "DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace framework {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects the way Qt's X platform will, with the same library, and lets go.
std::string XServerProblem(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error == 0) {
        return "";
    }
    if (error == XCB_CONN_CLOSED_PARSE_ERR) {
        return "DISPLAY=\"" + display + "\" is not a display name";
    }
    return "no X server answers at DISPLAY=\"" + display + "\"";
}

} // namespace

std::string DisplayProblem() {
    // A platform chosen on purpose (offscreen, a VNC plugin) and a Wayland
    // session are taken as given: Qt reaches those without an X server.
    if (!Variable("QT_QPA_PLATFORM").empty() || !Variable("WAYLAND_DISPLAY").empty()) {
        return "";
    }
    if (!std::getenv("DISPLAY")) {
        return "DISPLAY is not set";
    }
    std::string display = Variable("DISPLAY");
    if (display.empty()) {
        return "DISPLAY is empty";
    }
    return XServerProblem(display);
}

} // namespace framework
