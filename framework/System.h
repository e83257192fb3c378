#pragma once

#include <memory>
#include <string>
#include <vector>

namespace framework {

// One of the system's serial ports.
class SerialPortInfo {
public:
    SerialPortInfo(std::string name, std::string device)
        : m_name(std::move(name)), m_device(std::move(device)) {}

    // The text shown to the user.
    const std::string& Name() const { return m_name; }
    // The device to open, such as /dev/ttyUSB0.
    const std::string& Device() const { return m_device; }

private:
    std::string m_name;
    std::string m_device;
};

// The system object. Its port list is taken once, the first time it is asked
// for, and kept for the rest of the run: an index the user chose from it keeps
// naming the same port however devices come and go meanwhile.
class SystemObject {
public:
    int SerialPortCount() const;
    // The port at a 0-based index, or nullptr outside the list.
    std::shared_ptr<const SerialPortInfo> SerialPort(int index) const;
};

SystemObject& System();

} // namespace framework
