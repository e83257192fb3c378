/*
 * Keeps the serial port list behind SystemObject. The first call to Ports builds it from the
 * installed device source or, without one, from Qt; later calls return the same entries until
 * Forget.
 */
#include "System.h"

#include <QSerialPortInfo>

#include <optional>

#include "qt/SerialPortList.h"

namespace framework {

namespace {

// An empty optional means not yet taken, unlike a list taken and found empty, which is kept and
// not asked for again.
std::optional<std::vector<std::shared_ptr<const SerialPortInfo>>>& Taken() {
    static std::optional<std::vector<std::shared_ptr<const SerialPortInfo>>> ports;
    return ports;
}

SerialPortList::DeviceSource& Source() {
    static SerialPortList::DeviceSource source;
    return source;
}

std::vector<SerialPortInfo> SystemDevices() {
    if (Source()) {
        return Source()();
    }
    std::vector<SerialPortInfo> devices;
    for (const auto& info : QSerialPortInfo::availablePorts()) {
        devices.emplace_back(info.portName().toStdString(), info.systemLocation().toStdString());
    }
    return devices;
}

} // namespace

const std::vector<std::shared_ptr<const SerialPortInfo>>& SerialPortList::Ports() {
    auto& taken = Taken();
    if (!taken) {
        taken.emplace();
        for (auto& device : SystemDevices()) {
            taken->push_back(std::make_shared<const SerialPortInfo>(std::move(device)));
        }
    }
    return *taken;
}

// Changes nothing in a list already taken, so it has to come before the first Ports, or after
// Forget, which also drops the source.
void SerialPortList::SetDeviceSource(DeviceSource source) { Source() = std::move(source); }

// References returned by Ports end here, while a port held by shared_ptr lives on.
void SerialPortList::Forget() {
    Taken().reset();
    Source() = nullptr;
}

int SystemObject::SerialPortCount() const {
    return static_cast<int>(SerialPortList::Ports().size());
}

std::shared_ptr<const SerialPortInfo> SystemObject::SerialPort(int index) const {
    const auto& ports = SerialPortList::Ports();
    if (index < 0 || index >= static_cast<int>(ports.size())) {
        return nullptr;
    }
    return ports[static_cast<std::size_t>(index)];
}

SystemObject& System() {
    static SystemObject system;
    return system;
}

} // namespace framework
