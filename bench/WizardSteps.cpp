/*
 * Carries a benchmark's driver coroutine through one run of the utility, from start-up to
 * shutdown, and supplies the waits it goes through on the way.
 */
#include "WizardSteps.h"

#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/PushButton.h>
#include <framework/testing/SerialPorts.h>
#include <wizard/Execute.h>

#include <QTimer>

namespace bench {

void RunUtility(simreader::SimulatedReader& reader,
                const std::shared_ptr<framework::Thread>& driver) {
    // Clears the quit request left by a previous run; with it still set, RunEventLoop would return
    // at once.
    framework::Initialise();
    MakeClassesKnown();
    framework::testing::UseSerialPorts({{"ttyUSB0", reader.SlavePath()}});
    StartUtility();
    driver->Run();
    framework::RunEventLoop();
    ShutDownUtilityParts();
    framework::Shutdown();
}

bool WorkerDone() { return framework::RunningThreadCount() == 1; } // the driver alone

framework::Task ShowAndPressUpdate() {
    framework::Instance<Execute>()->Show();
    bool settled = false;
    // The flag lives in the coroutine's frame, so the timer's reference to it stays valid during
    // the wait.
    QTimer::singleShot(20, [&settled] { settled = true; });
    co_await framework::YieldUntil([&settled] { return settled; });
    framework::Instance<Execute>()->Get<framework::PushButton>("Update")->Push();
}

framework::Task YieldUntilReader(std::function<bool()> ready) {
    QTimer poll;
    poll.start(1);
    co_await framework::YieldUntil(std::move(ready));
}

} // namespace bench
