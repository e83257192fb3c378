/*
 * Lets tests see which line settings were asked of a port and supply modem line states without a
 * device. PortsAsked records through the observer that PortSession::Open calls, while
 * PresentModemLines gives ModemLineWatcher a source that answers from a shared map and counts its
 * reads. Both hooks are static, so they serve every port in the process.
 */
#include "Serial.h"

#include <QSerialPort>

#include "../qt/ModemLineWatcher.h"
#include "../qt/PortSession.h"

namespace framework::testing {

namespace {

// Read back on maps of its own, so that a slip in the mapping to Qt shows.
Serial::Line ReadBack(const QSerialPort& port) {
    const std::map<QSerialPort::Parity, Serial::Parity> parities = {
        {QSerialPort::NoParity, Serial::Parity::None},
        {QSerialPort::EvenParity, Serial::Parity::Even},
        {QSerialPort::OddParity, Serial::Parity::Odd},
        {QSerialPort::SpaceParity, Serial::Parity::Space},
        {QSerialPort::MarkParity, Serial::Parity::Mark}};
    const std::map<QSerialPort::StopBits, Serial::StopBits> stopBits = {
        {QSerialPort::OneStop, Serial::StopBits::One},
        {QSerialPort::OneAndHalfStop, Serial::StopBits::OneAndHalf},
        {QSerialPort::TwoStop, Serial::StopBits::Two}};
    const std::map<QSerialPort::FlowControl, Serial::FlowControl> flows = {
        {QSerialPort::NoFlowControl, Serial::FlowControl::None},
        {QSerialPort::HardwareControl, Serial::FlowControl::Hardware},
        {QSerialPort::SoftwareControl, Serial::FlowControl::Software}};
    // at() throws std::out_of_range for a setting missing from its map, so an unexpected value
    // can't pass as a default.
    return {port.baudRate(), static_cast<int>(port.dataBits()), parities.at(port.parity()),
            stopBits.at(port.stopBits()), flows.at(port.flowControl())};
}

struct Lines {
    int lines = 0;
    int reads = 0;
};
using PresentedLines = std::map<std::string, Lines>;

// The lines presented since the framework last shut down: the source given
// to the framework owns them, so they go with it.
std::weak_ptr<PresentedLines>& Presented() {
    static std::weak_ptr<PresentedLines> presented;
    return presented;
}

} // namespace

// The observer shares the map and doesn't hold this. A record is made even when the open then
// fails, and a later Open of the same device replaces it.
PortsAsked::PortsAsked() : m_asked(std::make_shared<std::map<std::string, Serial::Line>>()) {
    PortSession::SetAskedObserver(
        [asked = m_asked](const std::string& device, const QSerialPort& port) {
            (*asked)[device] = ReadBack(port);
        });
}

// There is one observer slot: a newer PortsAsked takes it over, and destroying either one empties
// it.
PortsAsked::~PortsAsked() { PortSession::SetAskedObserver(nullptr); }

std::optional<Serial::Line> PortsAsked::Of(const std::string& device) const {
    auto it = m_asked->find(device);
    if (it == m_asked->end()) {
        return std::nullopt;
    }
    return it->second;
}

// The source is installed only when no earlier map is still alive; otherwise the live map is
// updated in place and the source sees the change at its next read. Presenting a device again also
// sets its count back to 0.
void PresentModemLines(const std::string& device, int lines) {
    std::shared_ptr<PresentedLines> presented = Presented().lock();
    if (!presented) {
        presented = std::make_shared<PresentedLines>();
        Presented() = presented;
        // The lambda's copy is what keeps the map alive after this function returns, since
        // Presented holds only a weak pointer.
        ModemLineWatcher::SetLineSource(
            [presented](const std::string& asked) -> std::optional<int> {
                auto it = presented->find(asked);
                if (it == presented->end()) {
                    return std::nullopt;
                }
                // Only reads of a presented device count: present one, let it be read twice, and
                // ModemLineReads gives 2.
                ++it->second.reads;
                return it->second.lines;
            });
    }
    (*presented)[device] = Lines{lines, 0};
}

// Gives 0 alike for a device never presented, one not yet read, and after the source has been
// released.
int ModemLineReads(const std::string& device) {
    std::shared_ptr<PresentedLines> presented = Presented().lock();
    if (!presented) {
        return 0;
    }
    auto it = presented->find(device);
    return it == presented->end() ? 0 : it->second.reads;
}

} // namespace framework::testing
