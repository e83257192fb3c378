#pragma once

#include <string>

#include <framework/Settings.h>

// The designer settings every wizard window has, with its own title and size.
framework::Settings WizardWindowSettings(const std::string& title, int width, int height);
