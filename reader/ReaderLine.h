#pragma once

#include <framework/Settings.h>

// The reader's line: 9600 baud, 7 data bits, even parity, 1 stop bit, no flow
// control, as the serial control's codes.
framework::Settings ReaderLineSettings();
