#pragma once

#include <QTimer>

class QSerialPort;

namespace framework {

// Whether everything written to a port has left it, and a wake-up for the
// event loop while it drains: the driver says nothing when its queue empties,
// so the scheduler would not see the moment a waiting thread may go on.
class DrainWatcher {
public:
    explicit DrainWatcher(const QSerialPort& port);

    // Nothing left in Qt's buffer or the driver's queue; a closed port, or a
    // device that can't say what it holds, counts as drained.
    bool Drained() const;
    void WakeUntilDrained();
    void Stop();

private:
    const QSerialPort& m_port;
    QTimer m_timer;
};

} // namespace framework
