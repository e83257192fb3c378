// dovrelle-on-pty: the utility's own start-up with one serial port, the
// pseudo-terminal named on the command line, driven as a user would to a
// started update; then the event loop runs until the program ends. The real
// program lists only the devices the system reports, never a pseudo-terminal.
//
//   dovrelle-on-pty PTY-PATH

#include <QTimer>

#include <cstdio>

#include <app/ProgramSetup.h>
#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/testing/SerialPorts.h>

#include "endtoend/WizardDriver.h"
#include "support/EventLoop.h"
#include "support/WindowActions.h"

namespace {

bool DriveToUpdate() {
    using testsupport::Click;
    using testsupport::IsShown;
    using testsupport::WaitFor;
    return driver::GoToPortWindow() && driver::ChoosePort(0) && Click("SelectPort", "Next2") &&
           WaitFor([] { return IsShown("Execute"); }) && Click("Execute", "Update");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dovrelle-on-pty PTY-PATH\n");
        return 64;
    }
    ConfigureFramework();
    framework::Initialise();
    MakeClassesKnown();
    framework::testing::UseSerialPorts({{"ttyUSB0", argv[1]}});
    StartUtility();
    QTimer::singleShot(0, [] {
        if (!DriveToUpdate()) {
            std::fprintf(stderr, "dovrelle-on-pty: could not get to the update\n");
            framework::Quit(3);
        }
    });
    framework::RunEventLoop();
    ShutDownUtilityParts();
    return framework::Shutdown();
}
