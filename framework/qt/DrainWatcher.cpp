/*
 * Looks for unsent bytes first in Qt's buffer and then in the driver's queue, with a 1 ms timer
 * that stops itself once both are empty.
 */
#include "DrainWatcher.h"

#include <QSerialPort>

#include <sys/ioctl.h>
#include <termios.h>

namespace framework {

namespace {
constexpr int kDrainPollMs = 1;
} // namespace

DrainWatcher::DrainWatcher(const QSerialPort& port) : m_port(port) {
    m_timer.setInterval(kDrainPollMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (Drained()) {
            m_timer.stop();
        }
    });
}

bool DrainWatcher::Drained() const {
    if (!m_port.isOpen()) {
        return true;
    }
    // Bytes still held by Qt haven't reached the driver, whose queue could read 0 too early.
    if (m_port.bytesToWrite() > 0) {
        return false;
    }
    int queued = 0;
    if (::ioctl(static_cast<int>(m_port.handle()), TIOCOUTQ, &queued) != 0) {
        return true;
    }
    return queued == 0;
}

void DrainWatcher::WakeUntilDrained() {
    if (!Drained()) {
        m_timer.start();
    }
}

void DrainWatcher::Stop() { m_timer.stop(); }

} // namespace framework
