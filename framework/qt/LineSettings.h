#pragma once

#include "../Serial.h"

class QSerialPort;

namespace framework {

// Asks the line of the port, in Qt's terms. Done before opening: a device that
// can't take a setting (a pseudo-terminal ignores data bits and parity) then
// still opens.
void AskOfPort(QSerialPort& port, const Serial::Line& line);

} // namespace framework
