#include "Text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace framework {

namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Byte offset of the start of the character `skip` characters after the one
// at `from`, or the end; walks no further than that.
std::size_t SkipCharacters(std::string_view text, std::size_t from, std::int64_t skip) {
    std::size_t i = from;
    while (i < text.size()) {
        if (!IsContinuationByte(static_cast<unsigned char>(text[i]))) {
            if (skip == 0) {
                return i;
            }
            --skip;
        }
        ++i;
    }
    return text.size();
}

} // namespace

std::string Str(std::int64_t value) { return std::to_string(value); }

double Val(std::string_view text) {
    // The longest leading [sign] digits [. digits] [e [sign] digits], read with
    // from_chars: strtod would follow the locale that Qt takes from the
    // environment at start-up (a decimal comma on a German desktop), and would
    // also take hex, "inf" and "nan", which no user or reader writes.
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return 0.0;
    }
    auto isDigit = [&](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    auto skipDigits = [&](std::size_t i) {
        while (isDigit(i)) {
            ++i;
        }
        return i;
    };
    std::size_t i = start;
    if (text[i] == '+') {
        start = ++i; // from_chars takes a minus sign only
    } else if (text[i] == '-') {
        ++i;
    }
    std::size_t digits = i;
    i = skipDigits(i);
    bool whole = i > digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t fraction = i + 1;
        std::size_t end = skipDigits(fraction);
        if (whole || end > fraction) {
            i = end;
        }
    }
    if (i == digits) {
        return 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (isDigit(exponent)) {
            i = skipDigits(exponent);
        }
    }
    double value = 0.0;
    std::from_chars(text.data() + start, text.data() + i, value);
    return value;
}

std::string Mid(std::string_view text, std::int64_t start, std::int64_t length) {
    if (start < 1 || length <= 0) {
        return {};
    }
    // Reading two characters near the front of a long reply costs those
    // characters, not the reply.
    std::size_t from = SkipCharacters(text, 0, start - 1);
    std::size_t to = SkipCharacters(text, from, length);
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

void AppendDecoded(std::string& text, std::string_view bytes, Encoding) {
    static const std::string kReplacement = Chr(0xFFFD);
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            text += c;
        } else {
            text += kReplacement;
        }
    }
}

std::string Decode(std::string_view bytes, Encoding encoding) {
    std::string text;
    text.reserve(bytes.size());
    AppendDecoded(text, bytes, encoding);
    return text;
}

} // namespace framework
