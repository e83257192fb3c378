#include "Serial.h"

#include <QSerialPort>
#include <QTimer>

#include <sys/ioctl.h>
#include <termios.h>

#include <array>
#include <map>
#include <optional>
#include <set>

#include "qt/PortRegistry.h"

namespace framework {

namespace {

// Only the codes this program's designs use are spoken; any other is refused
// when the setting is applied rather than guessed at.
const std::map<int, int> kBaudCodes = {{8, 9600}};
const std::map<int, int> kBitsCodes = {{2, 7}};
const std::map<int, std::string> kParityCodes = {{2, "even"}};
const std::map<int, int> kStopCodes = {{0, 1}};

template <class T> T Mapped(const std::map<int, T>& codes, const Setting& setting) {
    auto it = codes.find(AsInt(setting));
    if (it == codes.end()) {
        throw SettingError("serial setting " + setting.name + " has no code " +
                           std::to_string(AsInt(setting)));
    }
    return it->second;
}

constexpr int kLinePollMs = 100;
constexpr int kDrainPollMs = 1;

} // namespace

struct Serial::Impl {
    enum class State { Closed, Open, Failed };

    Serial& owner;
    QObject context; // receiver of everything queued, so nothing outlives the control
    std::unique_ptr<QSerialPort> port;
    QTimer drainTimer;
    QTimer lineTimer;
    std::shared_ptr<const SerialPortInfo> bound;
    Line line{0, 0, "none", 0, "none"};
    bool xon = false;
    bool cts = false;
    State state = State::Closed;
    std::set<QSerialPort::SerialPortError> faultsTold;
    unsigned session = 0; // counts opens and closes, so a late fault can't end a later session
    bool opening = false;
    bool pollingLines = false;
    bool linesKnown = false;
    QSerialPort::PinoutSignals lines;
    std::optional<QSerialPort::PinoutSignals> presentedLines; // a test's stand-in for the adapter
    std::string decoded; // input received and not yet read, as ASCII text

    explicit Impl(Serial& serial) : owner(serial) {}

    ~Impl() {
        if (!port) {
            return;
        }
        // A DataAvailable handler that closes its window destroys the control
        // from inside the port's readyRead, and Qt goes on using the port once
        // the signal returns: let go of the device now, of the object later.
        QObject::disconnect(port.get(), nullptr, &context, nullptr);
        PortRegistry::Remove(port.get());
        if (port->isOpen()) {
            port->close();
        }
        port.release()->deleteLater();
    }

    void Create() {
        port = std::make_unique<QSerialPort>();
        PortRegistry::Add(port.get());
        QObject::connect(port.get(), &QSerialPort::readyRead, &context, [this] { OnReadyRead(); });
        QObject::connect(port.get(), &QSerialPort::errorOccurred, &context,
                         [this](QSerialPort::SerialPortError error) { OnError(error); });
        drainTimer.setInterval(kDrainPollMs);
        // Its only job is to wake the event loop while output drains, so the
        // scheduler sees the moment a waiting thread may go on.
        QObject::connect(&drainTimer, &QTimer::timeout, &context, [this] {
            if (Drained()) {
                drainTimer.stop();
            }
        });
        lineTimer.setInterval(kLinePollMs);
        QObject::connect(&lineTimer, &QTimer::timeout, &context, [this] { PollLines(); });
    }

    void OnReadyRead() {
        // Each arrival is decoded once, onto the end of what is buffered, so
        // taking in a long reply costs its length and not its length squared.
        std::array<char, 4096> chunk;
        bool arrived = false;
        for (;;) {
            qint64 count = port->read(chunk.data(), static_cast<qint64>(chunk.size()));
            if (count <= 0) {
                break;
            }
            AppendDecoded(decoded, std::string_view(chunk.data(), static_cast<std::size_t>(count)),
                          Encoding::ASCII);
            arrived = true;
        }
        if (arrived) {
            owner.Raise("DataAvailable");
        }
    }

    void OnError(QSerialPort::SerialPortError error) {
        if (error == QSerialPort::NoError || opening || pollingLines || state != State::Open) {
            return;
        }
        if (error == QSerialPort::TimeoutError) {
            // Only a zero wait in Write gives this: the driver's queue was full,
            // and the rest goes out from the event loop as usual.
            port->clearError();
            return;
        }
        port->clearError();
        // One fault, one event: a fault that recurs (every read failing) is
        // told once for as long as the port stays open.
        if (!faultsTold.insert(error).second) {
            return;
        }
        // A read or write that fails means the device has gone (a hung-up or
        // unplugged adapter fails thousands of reads a second): let it go, or
        // the event loop would spin on it. The port stays ours until Close, so
        // no second worker can open it under the one that waits.
        bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                    error == QSerialPort::WriteError;
        if (gone) {
            state = State::Failed;
        }
        QMetaObject::invokeMethod(
            &context,
            [this, gone, session = session] {
                if (session != this->session) {
                    return; // the port was closed, and maybe opened anew, since
                }
                if (gone) {
                    drainTimer.stop();
                    lineTimer.stop();
                    if (port->isOpen()) {
                        port->close();
                    }
                }
                owner.Raise("Error");
            },
            Qt::QueuedConnection);
    }

    void PollLines() {
        std::optional<QSerialPort::PinoutSignals> read = ReadLines();
        if (!read) {
            // A device without modem lines, such as a pseudo-terminal: nothing to watch.
            lineTimer.stop();
            return;
        }
        QSerialPort::PinoutSignals now = *read;
        if (linesKnown && now != lines) {
            std::vector<int> changed;
            for (int bit = 1; bit <= 0x400; bit <<= 1) {
                if ((now ^ lines) & bit) {
                    changed.push_back(bit);
                }
            }
            lines = now;
            owner.Raise("LineStateChanged", changed);
            return;
        }
        lines = now;
        linesKnown = true;
    }

    // The port's modem lines, or nothing when the device has none to read.
    std::optional<QSerialPort::PinoutSignals> ReadLines() {
        if (presentedLines) {
            return presentedLines;
        }
        pollingLines = true;
        QSerialPort::PinoutSignals now = port->pinoutSignals();
        bool failed = port->error() != QSerialPort::NoError;
        if (failed) {
            port->clearError();
        }
        pollingLines = false;
        if (failed) {
            return std::nullopt;
        }
        return now;
    }

    bool Drained() const {
        if (state != State::Open || !port->isOpen()) {
            return true;
        }
        if (port->bytesToWrite() > 0) {
            return false;
        }
        int queued = 0;
        // Bytes the driver still holds; a device that can't say counts as drained.
        if (::ioctl(static_cast<int>(port->handle()), TIOCOUTQ, &queued) != 0) {
            return true;
        }
        return queued == 0;
    }
};

Serial::Serial()
    : Control({"DataAvailable", "Error", "LineStateChanged"}),
      m_impl(std::make_unique<Impl>(*this)) {}

Serial::~Serial() = default;

void Serial::Attach(Window&) { m_impl->Create(); }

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
    d.line.flowControl = d.cts ? "hardware" : d.xon ? "software" : "none";
    return true;
}

Serial::Line Serial::LineSettings() const { return m_impl->line; }

void Serial::SetSerialPort(std::shared_ptr<const SerialPortInfo> port) {
    m_impl->bound = std::move(port);
}

bool Serial::Open() {
    Impl& d = *m_impl;
    if (d.state != Impl::State::Closed || d.port->isOpen() || !d.bound) {
        return false;
    }
    QSerialPort& port = *d.port;
    port.setPortName(QString::fromStdString(d.bound->Device()));
    // Set before opening: a device that can't take them (a pseudo-terminal
    // ignores data bits and parity) then still opens.
    port.setBaudRate(d.line.baud > 0 ? d.line.baud : 9600);
    port.setDataBits(static_cast<QSerialPort::DataBits>(d.line.dataBits > 0 ? d.line.dataBits : 8));
    port.setParity(d.line.parity == "even" ? QSerialPort::EvenParity : QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(d.cts   ? QSerialPort::HardwareControl
                        : d.xon ? QSerialPort::SoftwareControl
                                : QSerialPort::NoFlowControl);
    d.opening = true;
    bool opened = port.open(QIODevice::ReadWrite);
    d.opening = false;
    port.clearError();
    if (!opened) {
        return false;
    }
    d.state = Impl::State::Open;
    ++d.session;
    d.faultsTold.clear();
    d.decoded.clear();
    d.linesKnown = false;
    d.lineTimer.start();
    return true;
}

void Serial::Close() {
    Impl& d = *m_impl;
    d.drainTimer.stop();
    d.lineTimer.stop();
    if (d.port->isOpen()) {
        d.port->close();
    }
    d.port->clearError();
    d.state = Impl::State::Closed;
    ++d.session;
}

bool Serial::IsOpen() const { return m_impl->state == Impl::State::Open; }

void Serial::Flush() {
    Impl& d = *m_impl;
    if (d.state == Impl::State::Open) {
        d.port->clear(QSerialPort::AllDirections);
    }
    d.decoded.clear();
}

void Serial::Write(const std::string& bytes) {
    Impl& d = *m_impl;
    if (d.state == Impl::State::Open) {
        d.port->write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Hand the bytes to the driver now rather than on the next pass of the
        // event loop: the reader is waiting for them. Not flush(): on Unix it
        // ends in tcdrain and would hold the windows until the line is idle.
        d.port->waitForBytesWritten(0);
    }
}

YieldAwaiter Serial::XmitWait() {
    Impl& d = *m_impl;
    if (!d.Drained()) {
        d.drainTimer.start();
    }
    std::weak_ptr<Object> weak = weak_from_this();
    Impl* impl = m_impl.get();
    return WaitUntil([weak, impl] {
        auto self = weak.lock();
        return !self || !self->IsLive() || impl->Drained();
    });
}

const std::string& Serial::LookAhead(Encoding) const { return m_impl->decoded; }

std::string Serial::ReadAll(Encoding) {
    Impl& d = *m_impl;
    std::string text = std::move(d.decoded);
    d.decoded.clear();
    return text;
}

// The test seams' way into the control's inner state.
struct SerialTesting {
    static const QSerialPort& Port(const Serial& serial) { return *serial.m_impl->port; }

    static void PresentModemLines(Serial& serial, int lines) {
        Serial::Impl& d = *serial.m_impl;
        d.presentedLines = QSerialPort::PinoutSignals(lines);
        if (d.state == Serial::Impl::State::Open) {
            d.lineTimer.start();
            d.PollLines();
        }
    }
};

namespace testing {

Serial::Line AskedOfPort(const Serial& serial) {
    const QSerialPort& port = SerialTesting::Port(serial);
    const std::map<QSerialPort::Parity, std::string> parities = {
        {QSerialPort::NoParity, "none"},
        {QSerialPort::EvenParity, "even"},
        {QSerialPort::OddParity, "odd"},
        {QSerialPort::SpaceParity, "space"},
        {QSerialPort::MarkParity, "mark"}};
    const std::map<QSerialPort::FlowControl, std::string> flows = {
        {QSerialPort::NoFlowControl, "none"},
        {QSerialPort::HardwareControl, "hardware"},
        {QSerialPort::SoftwareControl, "software"}};
    return {port.baudRate(), static_cast<int>(port.dataBits()), parities.at(port.parity()),
            static_cast<int>(port.stopBits()), flows.at(port.flowControl())};
}

void PresentModemLines(Serial& serial, int lines) {
    SerialTesting::PresentModemLines(serial, lines);
}

} // namespace testing

} // namespace framework
