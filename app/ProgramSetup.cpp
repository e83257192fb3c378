/*
 * Hands the framework the program's identity and two handlers, one for uncaught exceptions and one
 * for a display failure, which ends the process.
 */
#include "ProgramSetup.h"

#include <exception>
#include <iostream>

#include <framework/Application.h>

#include "NoDisplay.h"

namespace {

// A null pointer means that what was thrown has no message to show.
void ReportOnStandardError(const std::exception* caught) {
    if (caught) {
        std::cerr << "dovrelle: unhandled exception: " << caught->what() << std::endl;
    } else {
        std::cerr << "dovrelle: unhandled exception of unknown type" << std::endl;
    }
}

} // namespace

void ConfigureFramework() {
    framework::SetProgramIdentity("dovrelle", "Dovrelle");
    framework::OnUnhandledException(&ReportOnStandardError);
    framework::OnDisplayFailure(&EndForWantOfADisplay);
}
