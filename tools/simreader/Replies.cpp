/*
 * Turns a command word into the bytes the simulated reader answers with. ChooseReply() picks the
 * text, falling back to StandardReply() when no option replaces it, and SplitReply() cuts that
 * text into the parts the serving thread queues one by one. Nothing here keeps state, so the
 * results depend on the arguments alone.
 */
#include "Replies.h"

#include <algorithm>

namespace simreader {

namespace {

// Model, firmware version and "T"; the threshold follows as characters 16 and 17.
constexpr std::string_view kConfigPrefix = "CFG OMR V2.31 T";
static_assert(kConfigPrefix.size() == 15);
// Read-head density and sensor mode, fixed on this reader.
constexpr std::string_view kConfigSuffix = " D3 S1";

constexpr std::string_view kSetThreshReply = "OK";
constexpr std::string_view kChecksumReply = "CS 5A3C";

// Exactly two characters for any value, so the suffix keeps its place: 7 gives "07" and 105 gives
// "99".
std::string TwoDigits(int value) {
    value = std::clamp(value, 0, 99);
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace

std::string StandardReply(std::string_view command, int threshold) {
    std::string reply;
    if (command == "GETCONFIG") {
        reply.append(kConfigPrefix).append(TwoDigits(threshold)).append(kConfigSuffix);
    } else if (command == "SETTHRESH") {
        reply.append(kSetThreshReply);
    } else if (command == "CHECKSUM") {
        reply.append(kChecksumReply);
    } else {
        return reply;
    }
    reply.push_back(kCr);
    return reply;
}

std::string ChooseReply(const SimulatedReaderOptions& options, const std::string& command,
                        int threshold) {
    if (const auto found = options.replies.find(command); found != options.replies.end()) {
        return found->second;
    }
    if (options.garbage) {
        return options.garbageEndsWithCr ? options.garbageBytes + kCr : options.garbageBytes;
    }
    return StandardReply(command, threshold);
}

std::vector<std::string> SplitReply(const std::string& reply,
                                    const SimulatedReaderOptions& options) {
    // One empty part rather than none: it still carries the end-of-reply mark through the queue,
    // so the reply gets counted.
    if (reply.empty()) {
        return {reply};
    }
    std::vector<std::size_t> cuts;
    if (!options.splitOffsets.empty()) {
        for (const std::size_t offset : options.splitOffsets) {
            if (offset > 0 && offset < reply.size()) {
                cuts.push_back(offset);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        // Equal offsets would produce an empty part, and unique() only finds them once sorted. For
        // 8 bytes, offsets 5, 3, 5 and 9 leave cuts at 3 and 5.
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    } else {
        // Zero parts counts as one, and there are never more parts than bytes. Ten bytes in three
        // parts are cut at 3 and 6, giving 3, 3 and 4.
        const std::size_t parts = std::clamp<std::size_t>(options.splitParts, 1, reply.size());
        for (std::size_t part = 1; part < parts; ++part) {
            cuts.push_back(reply.size() * part / parts);
        }
    }
    std::vector<std::string> result;
    std::size_t begin = 0;
    for (const std::size_t cut : cuts) {
        result.push_back(reply.substr(begin, cut - begin));
        begin = cut;
    }
    result.push_back(reply.substr(begin));
    return result;
}

} // namespace simreader
