#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "../System.h"

namespace framework {

// The port list kept for the session: taken from the system's devices the
// first time it is asked for, and from then on the same ports in the same order.
class SerialPortList {
public:
    static const std::vector<std::shared_ptr<const SerialPortInfo>>& Ports();

    // The serial devices the system has, asked for in place of the system
    // itself; until Forget, which goes back to the system.
    using DeviceSource = std::function<std::vector<SerialPortInfo>()>;
    static void SetDeviceSource(DeviceSource source);

    // At shut-down: the next run takes the list afresh.
    static void Forget();
};

} // namespace framework
