/*
 * Builds the byte strings sent to the reader; each command gets its framing from one shared
 * function.
 */
#include "CommandFrame.h"

namespace protocol {

namespace {
constexpr char kDC2 = 0x12;
constexpr char kESC = 0x1B;
constexpr char kEnd = 'E';
} // namespace

std::string CommandFrame(std::string_view word, std::string_view argument) {
    std::string frame;
    // Four framing bytes, two in front and two behind: SETTHRESH with "5" takes 4 + 9 + 1 = 14.
    frame.reserve(4 + word.size() + argument.size());
    frame += kDC2;
    frame += kESC;
    frame += word;
    frame += argument;
    frame += kDC2;
    frame += kEnd;
    return frame;
}

std::string GetConfigFrame() { return CommandFrame("GETCONFIG"); }
std::string SetThreshFrame(std::string_view levelDigit) {
    return CommandFrame("SETTHRESH", levelDigit);
}
std::string ChecksumFrame() { return CommandFrame("CHECKSUM"); }
std::string ResetFrame() { return CommandFrame("RESET"); }

} // namespace protocol
