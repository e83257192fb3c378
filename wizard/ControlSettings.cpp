/*
 * Builds the groups of settings that the windows' control tables join with + into the full
 * settings of one control. The functions keep no state and return a new list on each call, so a
 * value changed here changes in every row that uses its group.
 */
#include "ControlSettings.h"

namespace controls {

// All four locks are written out even when false: Place(20, 14, 260, 79) gives that rectangle and
// four false entries.
Settings Place(int left, int top, int width, int height, Locks locks) {
    return framework::Rect(left, top, width, height) + Settings{
                                                           {"LockLeft", locks.left},
                                                           {"LockTop", locks.top},
                                                           {"LockRight", locks.right},
                                                           {"LockBottom", locks.bottom},
                                                       };
}

Settings Common(bool enabled) {
    return {
        {"Visible", true},        {"Enabled", enabled}, {"HelpTag", std::string()},
        {"AutoDeactivate", true}, {"TabPanelIndex", 0}, {"InitialParent", std::string()},
    };
}

Settings Font(int size) {
    return {
        {"TextFont", std::string("System")},
        {"TextSize", size},
        {"Bold", false},
        {"Italic", false},
        {"Underline", false},
    };
}

Settings Label(const std::string& text, int align, int color, bool multiLine) {
    return {
        {"Text", text},           {"TextAlign", align},          {"TextColor", color},
        {"MultiLine", multiLine}, {"DataSource", std::string()}, {"DataField", std::string()},
    };
}

Settings Button(const std::string& caption) {
    return {{"Caption", caption}, {"Default", false}, {"Cancel", false}};
}

} // namespace controls
