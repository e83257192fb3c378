#include "ReaderLine.h"

framework::Settings ReaderLineSettings() {
    return {
        {"Baud", 8},   // 9600
        {"Bits", 2},   // 7 data bits
        {"Parity", 2}, // even
        {"Stop", 0},   // 1 stop bit
        {"XON", false}, {"CTS", false}, {"DTR", false},
    };
}
