#include "PortRegistry.h"

#include <QSerialPort>

#include <algorithm>
#include <vector>

namespace framework::PortRegistry {

namespace {

std::vector<QSerialPort*>& Ports() {
    // Never destroyed: it is read on the way out of an exit() that came from
    // inside the event loop, after static destructors may have run.
    static auto* ports = new std::vector<QSerialPort*>;
    return *ports;
}

} // namespace

void Add(QSerialPort* port) { Ports().push_back(port); }

void Remove(QSerialPort* port) {
    auto& ports = Ports();
    ports.erase(std::remove(ports.begin(), ports.end(), port), ports.end());
}

void CloseAll() {
    for (QSerialPort* port : Ports()) {
        if (port->isOpen()) {
            port->close();
        }
    }
}

} // namespace framework::PortRegistry
