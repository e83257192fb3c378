/*
 * Watches and operates a program's windows on an X server through XCB. The constructor asks for
 * the root window's child events, which NextEvent() then hands out, and the other methods take a
 * window to read its title and size, click in it or look for drawn pixels. Queries wait for the
 * server's reply; when none comes, they give an empty title, a zero size or false, and Click()
 * does nothing.
 */
#include "XDisplay.h"

#include <xcb/xtest.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace xclick {

namespace {

// XCB allocates replies with malloc and leaves freeing to the caller. A null reply is fine, as
// unique_ptr then skips the deleter.
template <class T> std::unique_ptr<T, decltype(&free)> Owned(T* reply) { return {reply, &free}; }

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name),
        nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

} // namespace

XDisplay::XDisplay(const char* name) {
    m_connection = xcb_connect(name, nullptr);
    if (!IsOpen()) {
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Map notifications of every window whose parent is the root: the
    // program's top-level windows, with no window manager in between.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

XDisplay::~XDisplay() {
    if (m_connection) {
        xcb_disconnect(m_connection);
    }
}

xcb_generic_event_t* XDisplay::NextEvent() {
    // Asked first because XCB may have queued events while it waited for a reply, and poll() on
    // the socket wouldn't report those. The caller frees the event; null means none came within a
    // second or no whole event was ready.
    if (xcb_generic_event_t* queued = xcb_poll_for_event(m_connection)) {
        return queued;
    }
    pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    if (poll(&fd, 1, 1000) <= 0) {
        return nullptr;
    }
    return xcb_poll_for_event(m_connection);
}

std::string XDisplay::Title(xcb_window_t window) {
    // Qt names its windows in UTF-8 under _NET_WM_NAME, and in WM_NAME too.
    for (xcb_atom_t property : {Atom(m_connection, "_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        // The length of 256 counts 4-byte units, so up to 1024 bytes of title are fetched.
        auto reply = Owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0) {
            return std::string(
                static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
    }
    return "";
}

Mapped XDisplay::Geometry(xcb_window_t window) {
    auto reply = Owned(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!reply) {
        return {window, 0, 0};
    }
    return {window, reply->width, reply->height};
}

void XDisplay::Click(xcb_window_t window, int x, int y) {
    // The pointer is moved in root coordinates: with the window's origin at (100, 50), a click at
    // (10, 20) goes to (110, 70).
    auto origin = Owned(xcb_translate_coordinates_reply(
        m_connection,
        xcb_translate_coordinates(m_connection, window, m_root, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr));
    if (!origin) {
        return;
    }
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, origin->dst_x,
                        origin->dst_y, 0);
    // Press and release carry no position and act where the pointer is, so the motion has to come
    // first.
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

bool XDisplay::HasDrawn(xcb_window_t window) {
    Mapped size = Geometry(window);
    if (size.width == 0 || size.height == 0) {
        return false;
    }
    // Fetches just the bottom row of pixels. The plane mask keeps the low 24 bits, so a set top
    // byte doesn't pass for drawing, while a bottom row that is all black counts as not drawn.
    auto image =
        Owned(xcb_get_image_reply(m_connection,
                                  xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                static_cast<int16_t>(size.height - 1),
                                                static_cast<uint16_t>(size.width), 1, 0x00FFFFFF),
                                  nullptr));
    if (!image) {
        return false;
    }
    const uint8_t* data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    for (int i = 0; i < length; ++i) {
        if (data[i] != 0) {
            return true;
        }
    }
    return false;
}

void XDisplay::DiscardEvents() {
    // Takes whatever is ready without waiting; map notifications dropped here never reach
    // NextEvent().
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        free(event);
    }
}

} // namespace xclick
