/*
 * Replaces the port list's device source with one that returns a fixed list.
 */
#include "SerialPorts.h"

#include "../qt/SerialPortList.h"

namespace framework::testing {

void UseSerialPorts(std::vector<SerialPortInfo> devices) {
    SerialPortList::SetDeviceSource([devices = std::move(devices)] { return devices; });
}

} // namespace framework::testing
