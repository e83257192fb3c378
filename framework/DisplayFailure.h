#pragma once

#include <string>
#include <vector>

namespace framework {

// One platform Qt tried to open its windows on, and why it could not.
struct PlatformFailure {
    enum class Cause {
        DisplayUnset,         // X: DISPLAY is not set
        DisplayEmpty,         // X: DISPLAY is set to nothing
        NotADisplayName,      // X: DISPLAY can't be read as a display name
        NoServer,             // X: nothing accepts a connection at DISPLAY
        NoSuchScreen,         // X: the server answers, but has not the screen named
        AuthorisationRefused, // X: the server accepts the connection, then refuses it
        NoCompositor,         // Wayland: nothing accepts a connection at WAYLAND_DISPLAY
        NotInstalled,         // Qt has no plugin for the platform
        Unknown,              // the platform failed, for a reason not found here
    };
    std::string platform; // as Qt names it: "xcb", "wayland", "offscreen", ...
    Cause cause = Cause::Unknown;
    std::string display; // the display it named (DISPLAY's or WAYLAND_DISPLAY's value)
};

// What kept Qt from opening any platform: each one it tried, in its order.
struct DisplayFailure {
    std::vector<PlatformFailure> tried;
};

// Told when Qt can open no platform at Initialise(). It must end the process:
// if it returns, Qt aborts as it does without one.
using DisplayFailureHandler = void (*)(const DisplayFailure& failure);
void OnDisplayFailure(DisplayFailureHandler handler);

} // namespace framework
