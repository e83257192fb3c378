#pragma once

#include <string>

namespace framework::testing {

// Until the framework shuts down, it has no window of this class to give, as
// when the system can make no more windows: a reference to the class then
// meets the nil-object error.
void RefuseWindows(const std::string& className);

} // namespace framework::testing
