#pragma once

#include <QSerialPort>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace framework {

// Polls a port's modem lines, since QSerialPort has no signal for their
// changes, and tells each change: the bits that changed, one per line.
class ModemLineWatcher {
public:
    using Changed = std::function<void(const std::vector<int>& lines)>;

    ModemLineWatcher(QSerialPort& port, Changed changed);

    // From a fresh first reading, which is no change.
    void Start();
    void Stop();
    // True while the lines are being read: a failed read there is no fault of the port.
    bool Reading() const { return m_reading; }
    // A test's stand-in for an adapter's lines: read from now on, and at once
    // while the port is open.
    void Present(int lines);

private:
    void Poll();
    std::optional<QSerialPort::PinoutSignals> Read();

    QSerialPort& m_port;
    Changed m_changed;
    QTimer m_timer;
    bool m_active = false;
    bool m_reading = false;
    bool m_known = false;
    QSerialPort::PinoutSignals m_lines;
    std::optional<QSerialPort::PinoutSignals> m_presented;
};

} // namespace framework
