#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace framework {

namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Byte offset of every character start, plus the end.
std::vector<std::size_t> CharacterOffsets(std::string_view text) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(static_cast<unsigned char>(text[i]))) {
            offsets.push_back(i);
        }
    }
    offsets.push_back(text.size());
    return offsets;
}

} // namespace

std::string Str(std::int64_t value) { return std::to_string(value); }

double Val(std::string_view text) {
    // strtod stops at the first character that can't continue a number, which is
    // what reading "the leading number" asks for; it needs a terminated buffer.
    std::string buffer(text);
    std::size_t start = buffer.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return 0.0;
    }
    // Hex floats, "inf" and "nan" are not numbers a user or a reader would write.
    char first = buffer[start];
    bool plausible = (first >= '0' && first <= '9') || first == '.' || first == '-' || first == '+';
    if (!plausible) {
        return 0.0;
    }
    if (buffer.find_first_of("xX", start) != std::string::npos) {
        buffer = buffer.substr(0, buffer.find_first_of("xX", start));
    }
    char* end = nullptr;
    double value = std::strtod(buffer.c_str() + start, &end);
    return end == buffer.c_str() + start ? 0.0 : value;
}

std::string Mid(std::string_view text, std::int64_t start, std::int64_t length) {
    if (start < 1 || length <= 0) {
        return {};
    }
    auto offsets = CharacterOffsets(text);
    auto characters = static_cast<std::int64_t>(offsets.size()) - 1;
    if (start > characters) {
        return {};
    }
    std::int64_t last = std::min(characters, start - 1 + length);
    std::size_t from = offsets[static_cast<std::size_t>(start - 1)];
    std::size_t to = offsets[static_cast<std::size_t>(last)];
    return std::string(text.substr(from, to - from));
}

std::string Right(std::string_view text, std::int64_t count) {
    // From the end, so that testing the last character of a long buffer of
    // input costs nothing like its length.
    std::size_t from = text.size();
    while (count > 0 && from > 0) {
        --from;
        if (!IsContinuationByte(static_cast<unsigned char>(text[from]))) {
            --count;
        }
    }
    return std::string(text.substr(from));
}

std::int64_t Len(std::string_view text) {
    std::int64_t count = 0;
    for (char c : text) {
        count += IsContinuationByte(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

std::string Chr(std::uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string EndOfLine() { return "\n"; }

std::int32_t Int32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::string Decode(std::string_view bytes, Encoding) {
    static const std::string kReplacement = Chr(0xFFFD);
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            text += c;
        } else {
            text += kReplacement;
        }
    }
    return text;
}

} // namespace framework
