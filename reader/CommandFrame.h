#pragma once

#include <string>
#include <string_view>

// Commands to the reader. A frame is DC2 ESC, the command word, an optional
// argument, DC2 "E": no length, no checksum, nothing after it.
namespace protocol {

std::string CommandFrame(std::string_view word, std::string_view argument = {});

std::string GetConfigFrame();
// The argument is the level digit "0" to "9", never the threshold.
std::string SetThreshFrame(std::string_view levelDigit);
std::string ChecksumFrame();
// The reader acts on it and sends no reply.
std::string ResetFrame();

} // namespace protocol
