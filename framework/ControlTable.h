#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Settings.h"
#include "Window.h"

namespace framework {

// A window's controls written as data: each row names a control, its kind, its
// designer settings and the window methods its events are bound to.

struct EventBinding {
    std::string event;
    std::function<void(Window& window, const std::string& control)> bind;
};

// Binds `event` of the row's control to `method` of the window.
template <class W, class C> EventBinding On(std::string event, void (W::*method)(C&)) {
    return {event, [event, method](Window& window, const std::string& control) {
                window.BindEvent<W, C>(control, event, method);
            }};
}
template <class W, class C>
EventBinding On(std::string event, void (W::*method)(C&, const std::vector<int>&)) {
    return {event, [event, method](Window& window, const std::string& control) {
                window.BindEvent<W, C>(control, event, method);
            }};
}

struct ControlSpec {
    std::string name;
    std::function<void(Window& window, const std::string& name)> create;
    Settings settings;
    std::vector<EventBinding> events;
};

template <class C>
ControlSpec Row(std::string name, Settings settings, std::vector<EventBinding> events = {}) {
    return {std::move(name), [](Window& window, const std::string& n) { window.AddControl<C>(n); },
            std::move(settings), std::move(events)};
}

// For each row in order, before the next is begun: create the control, add it
// under its name, find it by that name and apply its settings, then bind each
// of its events, finding it by name again for each.
void CreateControlsFromTable(Window& window, const std::vector<ControlSpec>& table);

// The rectangle settings, in window coordinates.
inline Settings Rect(int left, int top, int width, int height) {
    return {{"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}};
}

} // namespace framework
