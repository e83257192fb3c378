/*
 * Holds the settings that the wizard windows apply in Layout, so a value changed here changes in
 * all of them.
 */
#include "WindowSettings.h"

// Width and height are passed on as given, without a check against the limits below: the welcome
// window's 422 by 394 lies well within 64 to 32000.
framework::Settings WizardWindowSettings(const std::string& title, int width, int height) {
    return {
        {"Title", title},
        {"Width", width},
        {"Height", height},
        {"Placement", 1}, // centred over the parent window
        {"Frame", 0},     // document window
        {"Visible", true},
        {"FullScreen", false},
        {"MenuBarVisible", true},
        {"CloseButton", true},
        {"Resizeable", false},
        {"LiveResize", false},
        {"MaximizeButton", false},
        {"MinimizeButton", true},
        {"Composite", false},
        {"HasBackColor", false},
        {"BackColor", 0xFFFFFF},
        {"BalloonHelp", std::string()},
        {"MinWidth", 64},
        {"MinHeight", 64},
        {"MaxWidth", 32000},
        {"MaxHeight", 32000},
        {"MacProcId", 0},
    };
}
