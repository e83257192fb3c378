#include "ModemLineWatcher.h"

namespace framework {

namespace {

constexpr int kLinePollMs = 100;

ModemLineWatcher::LineSource& Source() {
    static ModemLineWatcher::LineSource source;
    return source;
}

} // namespace

void ModemLineWatcher::SetLineSource(LineSource source) { Source() = std::move(source); }

ModemLineWatcher::ModemLineWatcher(QSerialPort& port, Changed changed)
    : m_port(port), m_changed(std::move(changed)) {
    m_timer.setInterval(kLinePollMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Poll(); });
}

void ModemLineWatcher::Start(const std::string& device) {
    m_device = device;
    m_known = false;
    m_timer.start();
}

void ModemLineWatcher::Stop() { m_timer.stop(); }

void ModemLineWatcher::Poll() {
    std::optional<QSerialPort::PinoutSignals> read = Read();
    if (!read) {
        // A device without modem lines, such as a pseudo-terminal: nothing to watch.
        m_timer.stop();
        return;
    }
    QSerialPort::PinoutSignals now = *read;
    if (m_known && now != m_lines) {
        std::vector<int> changed;
        for (int bit = 1; bit <= 0x400; bit <<= 1) {
            if ((now ^ m_lines) & bit) {
                changed.push_back(bit);
            }
        }
        m_lines = now;
        // Last: the handler may close the window, and this watcher with it.
        m_changed(changed);
        return;
    }
    m_lines = now;
    m_known = true;
}

// The port's modem lines, or nothing when the device has none to read.
std::optional<QSerialPort::PinoutSignals> ModemLineWatcher::Read() {
    if (Source()) {
        std::optional<int> lines = Source()(m_device);
        if (!lines) {
            return std::nullopt;
        }
        return QSerialPort::PinoutSignals(*lines);
    }
    m_reading = true;
    QSerialPort::PinoutSignals now = m_port.pinoutSignals();
    bool failed = m_port.error() != QSerialPort::NoError;
    if (failed) {
        m_port.clearError();
    }
    m_reading = false;
    if (failed) {
        return std::nullopt;
    }
    return now;
}

} // namespace framework
