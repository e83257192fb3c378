#pragma once

#include <memory>
#include <string>

#include <framework/StaticText.h>
#include <framework/Window.h>

// Drives the wizard the way a user does, beyond clicks on buttons
// (testsupport::Click): picks from the port window's popup, moves its slider.
namespace driver {

// The welcome window's Next, then waits until the port window is up.
bool GoToPortWindow();

bool ChoosePort(int row);
bool SetLevel(int level);

// A label's text on the live window of a class, through the framework.
std::string LabelText(const std::string& windowClass, const std::string& label);

} // namespace driver
