#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../Serial.h"

namespace framework::testing {

// While it lives, what a serial control asked of a port's line at each Open,
// read back from the port: the port keeps it even where the device ignored it
// (a pseudo-terminal takes no parity or 7 bits). One at a time.
class PortsAsked {
public:
    PortsAsked();
    ~PortsAsked();
    PortsAsked(const PortsAsked&) = delete;
    PortsAsked& operator=(const PortsAsked&) = delete;

    // At the device's last Open, or nothing if no Open asked it anything.
    std::optional<Serial::Line> Of(const std::string& device) const;

private:
    std::shared_ptr<std::map<std::string, Serial::Line>> m_asked;
};

// Until the framework shuts down, this device's modem lines read these (bits
// of the lines, as LineStateChanged names them), as a USB adapter's would, and
// a device never given any reads as one without modem lines.
void PresentModemLines(const std::string& device, int lines);
// How often the device's lines have been read since they were last presented.
int ModemLineReads(const std::string& device);

} // namespace framework::testing
