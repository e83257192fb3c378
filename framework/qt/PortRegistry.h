#pragma once

class QSerialPort;

namespace framework::PortRegistry {

// Every serial port the serial controls have made, for as long as it lives.
void Add(QSerialPort* port);
void Remove(QSerialPort* port);

// Closes each of them that is open, in the order they were made, which also
// removes their lock files.
void CloseAll();

} // namespace framework::PortRegistry
