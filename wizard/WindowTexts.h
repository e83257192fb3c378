#pragma once

#include <string>

// The explanatory texts of the wizard's windows, exactly as they are shown.
std::string WelcomeText();
std::string PortInstructionsText();
std::string UpdateExplanationText();
std::string CheckExplanationText();
