#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace simreader {

// One command frame the simulator understood.
struct ReceivedFrame {
    std::string command;  // "GETCONFIG", "SETTHRESH", "CHECKSUM" or "RESET"
    std::string argument; // the level digit for SETTHRESH, otherwise empty

    // When the frame's leading 0x12 arrived; with pacing on, when it would have arrived at 9600
    // baud.
    std::chrono::steady_clock::time_point firstByteArrival;

    // When the last byte of the reply to this frame was written, if that byte was a CR.
    std::optional<std::chrono::steady_clock::time_point> replyCrWritten;
};

} // namespace simreader
