#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>

namespace xclick {

struct Mapped {
    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
};

// A connection to the X server that watches top-level windows come up, looks
// at what they show, and clicks into them through the XTEST extension, as a
// pointer would.
class XDisplay {
public:
    // The display of that name, or $DISPLAY.
    explicit XDisplay(const char* name = nullptr);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool IsOpen() const { return m_connection && !xcb_connection_has_error(m_connection); }

    // Waits until a top-level window with this title is mapped, or until
    // the deadline passes or `stillUp` says the program has gone.
    template <class StillUp>
    std::optional<Mapped> WaitForWindow(const std::string& title,
                                        std::chrono::steady_clock::time_point deadline,
                                        StillUp stillUp);

    // A left click at a point of a window, in its coordinates.
    void Click(xcb_window_t window, int x, int y);

    // Whether anything but black shows in the window's bottom row. Qt maps its
    // windows without a background, so on a black root their pixels stay black
    // until the program has drawn its first frame into them.
    bool HasDrawn(xcb_window_t window);

    // Forgets what has happened so far, such as an earlier program's windows.
    void DiscardEvents();

private:
    // The next event, or nullptr once a second has passed without one.
    xcb_generic_event_t* NextEvent();
    std::string Title(xcb_window_t window);
    Mapped Geometry(xcb_window_t window);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

template <class StillUp>
std::optional<Mapped> XDisplay::WaitForWindow(const std::string& title,
                                              std::chrono::steady_clock::time_point deadline,
                                              StillUp stillUp) {
    while (std::chrono::steady_clock::now() < deadline && stillUp()) {
        xcb_generic_event_t* event = NextEvent();
        if (!event) {
            continue;
        }
        std::optional<xcb_window_t> mapped;
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        }
        free(event);
        if (mapped && Title(*mapped) == title) {
            return Geometry(*mapped);
        }
    }
    return std::nullopt;
}

} // namespace xclick
