#pragma once

#include <memory>
#include <string>

#include <framework/StaticText.h>
#include <framework/Window.h>

class QWidget;

// Drives the wizard the way a user does: clicks on the buttons of the window
// that is on screen, picks from its popup, moves its slider.
namespace driver {

// The visible top-level window of a window class, or nullptr.
QWidget* Shown(const char* windowClass);
bool IsShown(const char* windowClass);

// Clicks a push button of a visible window; false if there is none to click.
bool Click(const char* windowClass, const char* button);
bool ChoosePort(int row);
bool SetLevel(int level);

// A label's text on the live window of a class, through the framework.
std::string LabelText(const std::string& windowClass, const std::string& label);

} // namespace driver
