#pragma once

#include <memory>
#include <string>

#include "Control.h"
#include "System.h"
#include "Text.h"
#include "Thread.h"

namespace framework {

// The serial control: one port, its line settings, and its events
// (DataAvailable on every arrival, Error once per fault after opening,
// LineStateChanged when a modem line changes).
class Serial : public Control {
public:
    Serial();
    ~Serial() override;

    // Takes effect at the next Open.
    void SetSerialPort(std::shared_ptr<const SerialPortInfo> port);

    // True only when the port is now open for reading and writing by this
    // control; a port already open, here or elsewhere, gives false. Failing to
    // open raises no Error event.
    bool Open();
    void Close();
    bool IsOpen() const;
    // Discards what has been received and not read, and what waits to be sent.
    void Flush();
    void Write(const std::string& bytes);
    // co_await it: goes on once everything written has left the port.
    YieldAwaiter XmitWait();
    // All input received and not yet read; it stays buffered. The text is the
    // buffer itself, not a copy: it holds until the next arrival or read.
    const std::string& LookAhead(Encoding encoding) const;
    // All input received and not yet read, taken from the buffer.
    std::string ReadAll(Encoding encoding);

    enum class Parity { None, Even, Odd, Space, Mark };
    enum class StopBits { One, OneAndHalf, Two };
    enum class FlowControl { None, Hardware, Software };
    // The line as the settings codes map it, in plain terms; a baud rate or a
    // number of data bits not set is 0.
    struct Line {
        int baud = 0;
        int dataBits = 0;
        Parity parity = Parity::None;
        StopBits stopBits = StopBits::One;
        FlowControl flowControl = FlowControl::None;
        bool operator==(const Line&) const = default;
    };
    Line LineSettings() const;

protected:
    void Attach(Window& window) override;
    bool Apply(const Setting& setting) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace framework
