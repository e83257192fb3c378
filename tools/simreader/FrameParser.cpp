/*
 * Picks command frames out of a byte stream, one byte at a time. Feed keeps its place in m_state
 * between calls and collects the body; at the end marker Finish splits that into command and
 * argument, and ArgumentFits decides whether the frame is returned or dropped.
 */
#include "FrameParser.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace simreader {

namespace {

// The lead byte begins both markers, so 'E' ends a frame only right after it; the E in GETCONFIG
// is plain body.
constexpr char kLead = 0x12;
constexpr char kStart = 0x1B;
constexpr char kEnd = 'E';

// Longer than any real command; a body past this is line noise, not a frame still coming.
constexpr std::size_t kMaxBody = 32;

bool IsCommandLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool ArgumentFits(std::string_view command, std::string_view argument) {
    if (command == "SETTHRESH") {
        return argument.size() == 1 && argument[0] >= '0' && argument[0] <= '9';
    }
    constexpr std::array<std::string_view, 3> kBare = {"GETCONFIG", "CHECKSUM", "RESET"};
    return argument.empty() && std::find(kBare.begin(), kBare.end(), command) != kBare.end();
}

} // namespace

std::optional<ReceivedFrame> FrameParser::Feed(char byte, Clock::time_point arrival) {
    switch (m_state) {
    case State::Idle:
    case State::Lead:
        if (byte == kStart && m_state == State::Lead) {
            m_state = State::Body;
            m_body.clear();
            // A frame is timed from its lead byte, not from the byte that completes it.
            m_frameArrival = m_leadArrival;
        } else if (byte == kLead) {
            m_state = State::Lead;
            m_leadArrival = arrival;
        } else {
            m_state = State::Idle;
        }
        return std::nullopt;
    case State::Body:
        if (byte == kLead) {
            m_state = State::BodyLead;
            m_leadArrival = arrival;
        } else if (m_body.size() < kMaxBody) {
            m_body.push_back(byte);
        } else {
            m_state = State::Idle;
        }
        return std::nullopt;
    case State::BodyLead:
        if (byte == kEnd) {
            m_state = State::Idle;
            return Finish();
        }
        if (byte == kStart) {
            // A new frame began before the old one ended: the host gave up on the old one.
            m_state = State::Body;
            m_body.clear();
            m_frameArrival = m_leadArrival;
        } else {
            // Any other byte after a lead drops the frame, but a second lead may itself open the
            // next one.
            m_state = byte == kLead ? State::Lead : State::Idle;
            m_leadArrival = arrival;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ReceivedFrame> FrameParser::Finish() const {
    // "SETTHRESH7" splits into "SETTHRESH" and "7"; "RESETx" leaves the argument "x" and is
    // dropped.
    const auto wordEnd = std::find_if_not(m_body.begin(), m_body.end(), IsCommandLetter);
    std::string command(m_body.begin(), wordEnd);
    std::string argument(wordEnd, m_body.end());
    if (!ArgumentFits(command, argument)) {
        return std::nullopt;
    }
    return ReceivedFrame{std::move(command), std::move(argument), m_frameArrival, std::nullopt};
}

} // namespace simreader
