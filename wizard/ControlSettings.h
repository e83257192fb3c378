#pragma once

#include <framework/ControlTable.h>
#include <framework/Settings.h>

// Designer settings that recur across the wizard's controls.
namespace controls {

using framework::Settings;

struct Locks {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// Rectangle and locked edges.
Settings Place(int left, int top, int width, int height, Locks locks = {});

// What every control of these windows has: visible, no help tag, deactivating
// with its window, on the first tab panel, no parent control.
Settings Common(bool enabled = true);

// The system font at a size (0: the default size), neither bold, italic nor underlined.
Settings Font(int size = 0);

// A label's text, alignment (0 left, 1 centre, 2 right), colour (&hRRGGBB) and
// wrapping, with no data binding.
Settings Label(const std::string& text, int align, int color, bool multiLine);

// A push button's caption; neither default nor cancel button.
Settings Button(const std::string& caption);

} // namespace controls
