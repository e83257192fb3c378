#include "PortSession.h"

#include <array>
#include <string_view>

#include "../Text.h"
#include "LineSettings.h"
#include "PortLock.h"
#include "PortRegistry.h"

namespace framework {

namespace {

PortSession::Asked& AskedObserver() {
    static PortSession::Asked observer;
    return observer;
}

} // namespace

void PortSession::SetAskedObserver(Asked observer) { AskedObserver() = std::move(observer); }

PortSession::PortSession(Raise raise)
    : m_raise(std::move(raise)), m_port(std::make_unique<QSerialPort>()), m_drain(*m_port),
      m_lines(*m_port,
              [this](const std::vector<int>& changed) { m_raise("LineStateChanged", changed); }) {
    QObject::connect(m_port.get(), &QSerialPort::readyRead, &m_context, [this] { OnReadyRead(); });
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, &m_context,
                     [this](QSerialPort::SerialPortError error) { OnError(error); });
    PortRegistry::Add(m_port.get());
}

PortSession::~PortSession() {
    // A DataAvailable handler that closes its window destroys the control
    // from inside the port's readyRead, and Qt goes on using the port once
    // the signal returns: let go of the device now, of the object later.
    QObject::disconnect(m_port.get(), nullptr, &m_context, nullptr);
    PortRegistry::Remove(m_port.get());
    if (m_port->isOpen()) {
        m_port->close();
    }
    m_port.release()->deleteLater();
}

bool PortSession::Open(const std::string& device, const Serial::Line& line) {
    if (m_state != State::Closed || m_port->isOpen()) {
        return false;
    }
    m_port->setPortName(QString::fromStdString(device));
    AskOfPort(*m_port, line);
    if (AskedObserver()) {
        AskedObserver()(device, *m_port);
    }
    // Qt would delete the lock of a program that still has the port.
    if (LockedByLiveProcess(*m_port)) {
        return false;
    }
    m_opening = true;
    bool opened = m_port->open(QIODevice::ReadWrite);
    m_opening = false;
    m_port->clearError();
    if (!opened) {
        return false;
    }
    m_state = State::Open;
    ++m_session;
    m_faultsTold.clear();
    m_received.clear();
    m_lines.Start(device);
    return true;
}

void PortSession::Close() {
    m_drain.Stop();
    m_lines.Stop();
    if (m_port->isOpen()) {
        m_port->close();
    }
    m_port->clearError();
    m_state = State::Closed;
    ++m_session;
}

void PortSession::Flush() {
    if (m_state == State::Open) {
        m_port->clear(QSerialPort::AllDirections);
    }
    m_received.clear();
}

void PortSession::Write(const std::string& bytes) {
    if (m_state != State::Open) {
        return;
    }
    m_port->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Hand the bytes to the driver now rather than on the next pass of the
    // event loop: the reader is waiting for them. Not flush(): on Unix it
    // ends in tcdrain and would hold the windows until the line is idle.
    m_port->waitForBytesWritten(0);
}

bool PortSession::Drained() const { return m_state != State::Open || m_drain.Drained(); }

std::string PortSession::TakeReceived() {
    std::string text = std::move(m_received);
    m_received.clear();
    return text;
}

void PortSession::OnReadyRead() {
    // Each arrival is decoded once, onto the end of what is buffered, so
    // taking in a long reply costs its length and not its length squared.
    std::array<char, 4096> chunk;
    bool arrived = false;
    // Asked first: a read that finds the buffer empty costs as much as one that
    // takes a byte, and a trickle brings one byte an arrival.
    while (m_port->bytesAvailable() > 0) {
        qint64 count = m_port->read(chunk.data(), static_cast<qint64>(chunk.size()));
        if (count <= 0) {
            break;
        }
        AppendDecoded(m_received, std::string_view(chunk.data(), static_cast<std::size_t>(count)),
                      Encoding::ASCII);
        arrived = true;
    }
    if (arrived) {
        m_raise("DataAvailable", {});
    }
}

void PortSession::OnError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || m_opening || m_lines.Reading() || m_state != State::Open) {
        return;
    }
    m_port->clearError();
    if (error == QSerialPort::TimeoutError) {
        // Only a zero wait in Write gives this: the driver's queue was full,
        // and the rest goes out from the event loop as usual.
        return;
    }
    // One fault, one event: a fault that recurs (every read failing) is
    // told once for as long as the port stays open.
    if (!m_faultsTold.insert(error).second) {
        return;
    }
    // A read or write that fails means the device has gone (a hung-up or
    // unplugged adapter fails thousands of reads a second): let it go, or
    // the event loop would spin on it. The port stays ours until Close, so
    // no second worker can open it under the one that waits.
    bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                error == QSerialPort::WriteError;
    if (gone) {
        m_state = State::Failed;
    }
    QMetaObject::invokeMethod(
        &m_context,
        [this, gone, session = m_session] {
            if (session != m_session) {
                return; // the port was closed, and maybe opened anew, since
            }
            if (gone) {
                m_drain.Stop();
                m_lines.Stop();
                if (m_port->isOpen()) {
                    m_port->close();
                }
            }
            m_raise("Error", {});
        },
        Qt::QueuedConnection);
}

} // namespace framework
