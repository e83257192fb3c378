#pragma once

// Steps a benchmark takes through the wizard, as a user would.

#include <framework/Thread.h>
#include <simreader/SimulatedReader.h>

#include <functional>
#include <memory>

namespace bench {

// One life of the utility in this process, its one serial port the simulated
// reader's, driven by `driver` until it quits. The first life makes the
// QApplication as the program does, unless the benchmark made one before.
void RunUtility(simreader::SimulatedReader& reader,
                const std::shared_ptr<framework::Thread>& driver);

bool WorkerDone();

// The worker hides the update window at the end of each update. Like a user,
// the driver shows it again and lets it finish drawing before pressing Update.
framework::Task ShowAndPressUpdate();

// Waits for what the simulated reader's own thread does, which no event of this
// thread's loop tells of: a timer wakes the loop to look. Never while measuring.
framework::Task YieldUntilReader(std::function<bool()> ready);

} // namespace bench
