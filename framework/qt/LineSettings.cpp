/*
 * Translates a Serial::Line into QSerialPort's enums, one ToQt overload per setting, and sets the
 * results on the port.
 */
#include "LineSettings.h"

#include <QSerialPort>

namespace framework {

namespace {

QSerialPort::Parity ToQt(Serial::Parity parity) {
    switch (parity) {
    case Serial::Parity::None:
        return QSerialPort::NoParity;
    case Serial::Parity::Even:
        return QSerialPort::EvenParity;
    case Serial::Parity::Odd:
        return QSerialPort::OddParity;
    case Serial::Parity::Space:
        return QSerialPort::SpaceParity;
    case Serial::Parity::Mark:
        return QSerialPort::MarkParity;
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new enumerator is left out above.
    return QSerialPort::NoParity;
}

QSerialPort::StopBits ToQt(Serial::StopBits stopBits) {
    switch (stopBits) {
    case Serial::StopBits::One:
        return QSerialPort::OneStop;
    case Serial::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case Serial::StopBits::Two:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl ToQt(Serial::FlowControl flowControl) {
    switch (flowControl) {
    case Serial::FlowControl::None:
        return QSerialPort::NoFlowControl;
    case Serial::FlowControl::Hardware:
        return QSerialPort::HardwareControl;
    case Serial::FlowControl::Software:
        return QSerialPort::SoftwareControl;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

void AskOfPort(QSerialPort& port, const Serial::Line& line) {
    // Zero or a negative baud means 9600; a positive rate is passed on as it is.
    port.setBaudRate(line.baud > 0 ? line.baud : 9600);
    // The cast works because Qt's enumerators equal their bit counts: 7 becomes Data7, and 0 falls
    // back to 8.
    port.setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits > 0 ? line.dataBits : 8));
    port.setParity(ToQt(line.parity));
    port.setStopBits(ToQt(line.stopBits));
    port.setFlowControl(ToQt(line.flowControl));
}

} // namespace framework
