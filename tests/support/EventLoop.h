#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Runs the event loop until `condition` holds or `deadline` passes; true if it
// held. The deadline only stops a broken run: nothing is timed by it.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Runs the event loop for a while, for checking that something does NOT happen.
void RunEventsFor(std::chrono::milliseconds span);

} // namespace testsupport
