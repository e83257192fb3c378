#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "ReceivedFrame.h"

namespace simreader {

// Finds command frames (0x12 0x1B, command word, argument, 0x12 'E') in the byte stream from the
// host. Anything else, including well-formed frames with an unknown command or a bad argument, is
// dropped, and the parser picks up again at the next 0x12 0x1B, as the reader's firmware does.
class FrameParser {
public:
    using Clock = std::chrono::steady_clock;

    // Takes the next byte; returns the frame it completes, if any.
    std::optional<ReceivedFrame> Feed(char byte, Clock::time_point arrival);

private:
    enum class State { Idle, Lead, Body, BodyLead };

    std::optional<ReceivedFrame> Finish() const;

    State m_state = State::Idle;
    std::string m_body;
    Clock::time_point m_leadArrival;  // the latest 0x12, which may open a frame
    Clock::time_point m_frameArrival; // the 0x12 that opened the current frame
};

} // namespace simreader
