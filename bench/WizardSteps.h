#pragma once

// Steps a benchmark takes through the wizard, as a user would.

#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/PushButton.h>
#include <framework/Thread.h>
#include <wizard/Execute.h>

#include <QTimer>

namespace bench {

inline bool WorkerDone() { return framework::RunningThreadCount() == 1; } // the driver alone

// The worker hides the update window at the end of each update. Like a user,
// the driver shows it again and lets it finish drawing before pressing Update.
inline framework::Task ShowAndPressUpdate() {
    framework::Instance<Execute>()->Show();
    bool settled = false;
    QTimer::singleShot(20, [&settled] { settled = true; });
    co_await framework::YieldUntil([&settled] { return settled; });
    framework::Instance<Execute>()->Get<framework::PushButton>("Update")->Push();
}

} // namespace bench
