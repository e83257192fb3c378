#pragma once

// Text helpers with the semantics the windows and the worker are written against.
// Texts are UTF-8 std::strings; positions and lengths count characters, not bytes,
// so a byte that ASCII decoding replaced still counts as one character.

#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

// Integer in decimal, unpadded.
std::string Str(std::int64_t value);

// The leading number of a text as a double ("70%" -> 70, "" or "abc" -> 0).
double Val(std::string_view text);

// `length` characters from the 1-based position `start`; shorter near the end.
std::string Mid(std::string_view text, std::int64_t start, std::int64_t length);

// The last `count` characters; the whole text when it is shorter.
std::string Right(std::string_view text, std::int64_t count);

// Number of characters.
std::int64_t Len(std::string_view text);

// The character of a code point.
std::string Chr(std::uint32_t code);

// A double made a 32-bit integer: the fraction dropped, clamped to the range,
// NaN as 0.
std::int32_t Int32(double value);

// The platform's line ending.
std::string EndOfLine();

enum class Encoding { ASCII };

struct Encodings {
    static constexpr Encoding ASCII = Encoding::ASCII;
};

// Bytes read as text in an encoding. Never fails: in ASCII every byte above 0x7F
// becomes one U+FFFD, so a line-noise byte can't break a label or a comparison.
std::string Decode(std::string_view bytes, Encoding encoding);
// The same reading, appended to `text`.
void AppendDecoded(std::string& text, std::string_view bytes, Encoding encoding);

} // namespace framework
