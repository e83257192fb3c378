#include "System.h"

#include <QSerialPortInfo>

#include <optional>

#include "qt/SerialPortList.h"

namespace framework {

namespace {

std::optional<std::vector<std::shared_ptr<const SerialPortInfo>>>& Taken() {
    static std::optional<std::vector<std::shared_ptr<const SerialPortInfo>>> ports;
    return ports;
}

std::optional<std::vector<SerialPortInfo>>& Overridden() {
    static std::optional<std::vector<SerialPortInfo>> ports;
    return ports;
}

} // namespace

const std::vector<std::shared_ptr<const SerialPortInfo>>& SerialPortList::Ports() {
    auto& taken = Taken();
    if (!taken) {
        taken.emplace();
        if (Overridden()) {
            for (const auto& port : *Overridden()) {
                taken->push_back(std::make_shared<const SerialPortInfo>(port));
            }
        } else {
            for (const auto& info : QSerialPortInfo::availablePorts()) {
                taken->push_back(std::make_shared<const SerialPortInfo>(
                    info.portName().toStdString(), info.systemLocation().toStdString()));
            }
        }
    }
    return *taken;
}

void SerialPortList::Override(std::vector<SerialPortInfo> ports) {
    Overridden() = std::move(ports);
    Taken().reset();
}

void SerialPortList::Forget() { Taken().reset(); }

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

void testing::UseSerialPorts(std::vector<SerialPortInfo> ports) {
    SerialPortList::Override(std::move(ports));
}

} // namespace framework
