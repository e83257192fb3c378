#pragma once

// Steps a benchmark takes through the wizard, as a user would.

#include <framework/Thread.h>

#include <functional>

namespace bench {

bool WorkerDone();

// The worker hides the update window at the end of each update. Like a user,
// the driver shows it again and lets it finish drawing before pressing Update.
framework::Task ShowAndPressUpdate();

// Waits for what the simulated reader's own thread does, which no event of this
// thread's loop tells of: a timer wakes the loop to look. Never while measuring.
framework::Task YieldUntilReader(std::function<bool()> ready);

} // namespace bench
