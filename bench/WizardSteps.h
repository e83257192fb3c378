#pragma once

// Steps a benchmark takes through the wizard, as a user would.

#include <framework/Thread.h>

namespace bench {

bool WorkerDone();

// The worker hides the update window at the end of each update. Like a user,
// the driver shows it again and lets it finish drawing before pressing Update.
framework::Task ShowAndPressUpdate();

} // namespace bench
