#include "Serial.h"

#include <map>

#include "qt/PortSession.h"

namespace framework {

namespace {

// Only the codes this program's designs use are spoken; any other is refused
// when the setting is applied rather than guessed at.
const std::map<int, int> kBaudCodes = {{8, 9600}};
const std::map<int, int> kBitsCodes = {{2, 7}};
const std::map<int, Serial::Parity> kParityCodes = {{2, Serial::Parity::Even}};
const std::map<int, Serial::StopBits> kStopCodes = {{0, Serial::StopBits::One}};

template <class T> T Mapped(const std::map<int, T>& codes, const Setting& setting) {
    auto it = codes.find(AsInt(setting));
    if (it == codes.end()) {
        throw SettingError("serial setting " + setting.name + " has no code " +
                           std::to_string(AsInt(setting)));
    }
    return it->second;
}

} // namespace

struct Serial::Impl {
    std::unique_ptr<PortSession> session;
    std::shared_ptr<const SerialPortInfo> bound;
    Line line;
    bool xon = false;
    bool cts = false;
};

Serial::Serial()
    : Control({"DataAvailable", "Error", "LineStateChanged"}), m_impl(std::make_unique<Impl>()) {}

Serial::~Serial() = default;

void Serial::Attach(Window&) {
    m_impl->session = std::make_unique<PortSession>(
        [this](const std::string& event, const std::vector<int>& arguments) {
            Raise(event, arguments);
        });
}

bool Serial::Apply(const Setting& s) {
    Impl& d = *m_impl;
    if (s.name == "Baud") {
        d.line.baud = Mapped(kBaudCodes, s);
    } else if (s.name == "Bits") {
        d.line.dataBits = Mapped(kBitsCodes, s);
    } else if (s.name == "Parity") {
        d.line.parity = Mapped(kParityCodes, s);
    } else if (s.name == "Stop") {
        d.line.stopBits = Mapped(kStopCodes, s);
    } else if (s.name == "XON") {
        d.xon = AsBool(s);
    } else if (s.name == "CTS") {
        d.cts = AsBool(s);
    } else if (s.name == "DTR") {
        if (AsBool(s)) {
            throw SettingError("DTR/DSR flow control is not available on this platform");
        }
    } else {
        return false;
    }
    d.line.flowControl = d.cts   ? FlowControl::Hardware
                         : d.xon ? FlowControl::Software
                                 : FlowControl::None;
    return true;
}

Serial::Line Serial::LineSettings() const { return m_impl->line; }

void Serial::SetSerialPort(std::shared_ptr<const SerialPortInfo> port) {
    m_impl->bound = std::move(port);
}

bool Serial::Open() {
    Impl& d = *m_impl;
    return d.bound && d.session->Open(d.bound->Device(), d.line);
}

void Serial::Close() { m_impl->session->Close(); }

bool Serial::IsOpen() const { return m_impl->session->IsOpen(); }

void Serial::Flush() { m_impl->session->Flush(); }

void Serial::Write(const std::string& bytes) { m_impl->session->Write(bytes); }

YieldAwaiter Serial::XmitWait() {
    PortSession* session = m_impl->session.get();
    session->WakeUntilDrained();
    std::weak_ptr<Object> weak = weak_from_this();
    return WaitUntil([weak, session] {
        auto self = weak.lock();
        return !self || !self->IsLive() || session->Drained();
    });
}

const std::string& Serial::LookAhead(Encoding) const { return m_impl->session->Received(); }

std::string Serial::ReadAll(Encoding) { return m_impl->session->TakeReceived(); }

} // namespace framework
