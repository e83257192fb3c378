#pragma once

#include <vector>

#include "../System.h"

namespace framework::testing {

// Until the framework shuts down, these are the serial devices the system has
// (the system lists no pseudo-terminal). The port list the system keeps is
// taken from them the first time it is asked for; a later call changes only
// the devices, as plugging one in or out would.
void UseSerialPorts(std::vector<SerialPortInfo> devices);

} // namespace framework::testing
