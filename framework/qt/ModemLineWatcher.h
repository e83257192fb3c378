#pragma once

#include <QSerialPort>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framework {

// Polls a port's modem lines, since QSerialPort has no signal for their
// changes, and tells each change: the bits that changed, one per line.
class ModemLineWatcher {
public:
    using Changed = std::function<void(const std::vector<int>& lines)>;

    ModemLineWatcher(QSerialPort& port, Changed changed);

    // From a fresh first reading of the device's lines, which is no change.
    void Start(const std::string& device);
    void Stop();
    // True while the lines are being read: a failed read there is no fault of the port.
    bool Reading() const { return m_reading; }

    // What a device's modem lines read (bits of the lines, as LineStateChanged
    // names them), or nothing for a device without them; asked in place of
    // every port until Shutdown, which goes back to the ports themselves. A
    // pseudo-terminal has no lines that could change.
    using LineSource = std::function<std::optional<int>(const std::string& device)>;
    static void SetLineSource(LineSource source);

private:
    void Poll();
    std::optional<QSerialPort::PinoutSignals> Read();

    QSerialPort& m_port;
    Changed m_changed;
    QTimer m_timer;
    std::string m_device;
    bool m_reading = false;
    bool m_known = false;
    QSerialPort::PinoutSignals m_lines;
};

} // namespace framework
