#pragma once

#include <QObject>
#include <QSerialPort>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../Serial.h"
#include "DrainWatcher.h"
#include "ModemLineWatcher.h"

namespace framework {

// One serial port through its opens and closes: whether it is closed, open or
// failed, what it has received, and its events, each fault told once.
class PortSession {
public:
    using Raise = std::function<void(const std::string& event, const std::vector<int>& arguments)>;

    explicit PortSession(Raise raise);
    ~PortSession();
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    // False for a port already open, here or elsewhere; raises nothing.
    bool Open(const std::string& device, const Serial::Line& line);
    void Close();
    bool IsOpen() const { return m_state == State::Open; }
    void Flush();
    void Write(const std::string& bytes);
    bool Drained() const;
    void WakeUntilDrained() { m_drain.WakeUntilDrained(); }
    // Input received and not yet read, as ASCII text.
    const std::string& Received() const { return m_received; }
    std::string TakeReceived();

    // Told at every Open, once the line has been asked of the port and before
    // the device is opened: a device that ignores part of it (a
    // pseudo-terminal) can't show afterwards what was asked. One at a time;
    // none when unset.
    using Asked = std::function<void(const std::string& device, const QSerialPort& port)>;
    static void SetAskedObserver(Asked observer);

private:
    enum class State { Closed, Open, Failed };

    void OnReadyRead();
    void OnError(QSerialPort::SerialPortError error);

    Raise m_raise;
    QObject m_context; // receiver of everything queued, so nothing outlives the session
    std::unique_ptr<QSerialPort> m_port;
    DrainWatcher m_drain;
    ModemLineWatcher m_lines;
    State m_state = State::Closed;
    std::set<QSerialPort::SerialPortError> m_faultsTold;
    unsigned m_session = 0; // counts opens and closes, so a late fault can't end a later session
    bool m_opening = false;
    std::string m_received;
};

} // namespace framework
