/*
 * Turns the simulator's command line into a SimulatedReaderOptions and two flags of its own, help
 * and verbose. The constructor walks the arguments once from left to right, and a flag that takes
 * a value consumes the argument after it. ParseCount, ParseOffsets and Unescape convert those
 * values and throw std::invalid_argument naming the flag, so a bad command line never yields a
 * half-filled object.
 */
#include "CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace simreader {

namespace {

// The whole text must be digits. from_chars skips no blanks and takes no sign, so "", " 5", "-5"
// and "+5" are refused; "12x" stops early and fails the end check, and a number too big for size_t
// is refused as well.
std::size_t ParseCount(const std::string& flag, std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument(flag + ": not a number: " + std::string(text));
    }
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No digit has a negative value, so callers can test for >= 0.
    return -1;
}

// Reply texts come from a shell, so CR and arbitrary bytes are written as \r, \n, \\ and \xHH.
std::string Unescape(const std::string& flag, std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(text[i]);
            continue;
        }
        // Steps onto the character after the backslash. A backslash at the very end gives '\0',
        // which matches no escape and so ends in the throw below.
        const char kind = i + 1 < text.size() ? text[++i] : '\0';
        if (kind == 'r') {
            bytes.push_back('\r');
        } else if (kind == 'n') {
            bytes.push_back('\n');
        } else if (kind == '\\') {
            bytes.push_back('\\');
        } else if (kind == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // The bounds check above ensures that both digits exist. For \x0D this gives 0 * 16 +
            // 13 = 13, a CR; the loop's own step then moves past the second digit.
            bytes.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            throw std::invalid_argument(flag + ": bad escape in: " + std::string(text));
        }
    }
    return bytes;
}

std::vector<std::size_t> ParseOffsets(const std::string& flag, std::string_view text) {
    std::vector<std::size_t> offsets;
    // "3,7" gives 3 and then 7. An empty text gives no offsets and a comma at the end is accepted,
    // but an empty item before a comma, as in "3,,7", reaches ParseCount and throws. Order and
    // duplicates are kept as given.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        offsets.push_back(ParseCount(flag, text.substr(0, comma)));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return offsets;
}

} // namespace

// Expects the arguments without the program name, since anything that isn't a known flag throws.
CommandLine::CommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Moves the loop's index onto the value, so it may be called only once per flag. The
        // reference flag was bound before that and still names the flag in error messages.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(flag + " needs a value");
            }
            return arguments[++i];
        };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later in the line still throws.
            m_help = true;
        } else if (flag == "--verbose") {
            m_verbose = true;
        } else if (flag == "--threshold") {
            m_options.initialThreshold = static_cast<int>(ParseCount(flag, value()));
        } else if (flag == "--release-slave") {
            m_options.holdSlave = false;
        } else if (flag == "--pace") {
            m_options.pace = true;
        } else if (flag == "--silent") {
            m_options.silent = true;
        } else if (flag == "--keep-threshold") {
            m_options.keepThreshold = true;
        } else if (flag == "--split") {
            m_options.splitParts = ParseCount(flag, value());
        } else if (flag == "--split-at") {
            m_options.splitOffsets = ParseOffsets(flag, value());
        } else if (flag == "--split-delay-ms") {
            m_options.splitDelay = std::chrono::milliseconds(ParseCount(flag, value()));
        } else if (flag == "--reply") {
            const std::string& text = value();
            const std::size_t equals = text.find('=');
            // Refuses an empty command. The split is at the first '=', so "GETCONFIG=a=b" replies
            // "a=b"; an empty text is allowed, and a repeated command keeps its last text.
            if (equals == std::string::npos || equals == 0) {
                throw std::invalid_argument("--reply wants COMMAND=TEXT, got: " + text);
            }
            m_options.replies[text.substr(0, equals)] = Unescape(flag, text.substr(equals + 1));
        } else if (flag == "--garbage") {
            m_options.garbage = true;
        } else if (flag == "--garbage-bytes") {
            // Giving the bytes or the closing CR switches garbage on by itself, so --garbage isn't
            // needed with them.
            m_options.garbage = true;
            m_options.garbageBytes = Unescape(flag, value());
        } else if (flag == "--garbage-cr") {
            m_options.garbage = true;
            m_options.garbageEndsWithCr = true;
        } else if (flag == "--hangup-after") {
            m_options.hangUpAfterFrames = ParseCount(flag, value());
        } else {
            throw std::invalid_argument("unknown flag: " + flag);
        }
    }
}

std::string CommandLine::Usage() {
    // In a raw string the backslashes of the escapes print as they stand. The text is kept apart
    // from the parsing above, so a new flag has to be added in both places.
    return R"(Usage: dovrelle-simreader [flags]
Plays a mark reader on a pseudo-terminal. Prints the device to open on stdout, then serves it
until SIGINT or SIGTERM.

  --threshold N         threshold (percent) at power-up, default 70
  --release-slave       don't hold the slave open; the master then sees the host close the port
  --pace                pace both directions at 9600 baud 7E1 (1.042 ms a character)
  --silent              act on commands but never reply
  --keep-threshold      answer SETTHRESH but keep the threshold held
  --split N             send each reply in N parts
  --split-at A,B,...    send each reply cut before these byte offsets
  --split-delay-ms MS   pause between the parts of a reply
  --reply CMD=TEXT      reply to CMD (GETCONFIG, SETTHRESH, CHECKSUM) with TEXT verbatim;
                        no CR is added; escapes: \r \n \\ \xHH
  --garbage             reply to everything with line noise (no CR)
  --garbage-bytes TEXT  the line noise to send, escapes as for --reply
  --garbage-cr          end the line noise with a CR
  --hangup-after N      hang up once N frames have arrived, leaving the last unanswered
  --verbose             log each frame understood on stderr
  --help                this text
)";
}

} // namespace simreader
