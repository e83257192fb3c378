#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace simreader {

// Line noise with no CR in it, mostly bytes an ASCII decoder can't take.
inline const std::string kDefaultGarbage =
    std::string("\x9F\xE2\x80\x7F\xFF\x3F\x81\xA5\x00\x15", 10);

// How the simulated reader behaves. Replies are chosen in this order: a per-command override, then
// garbage, then the reader's own reply. Silence and hang-up win over all of them.
struct SimulatedReaderOptions {
    // The threshold (percent) the reader powers up with. RESET leaves the current one alone.
    int initialThreshold = 70;

    // Keep a descriptor on the slave so the host can close and reopen the port without the master
    // seeing a hang-up. Only read by Start().
    bool holdSlave = true;

    // Reply bytes by command word ("GETCONFIG", "SETTHRESH", "CHECKSUM"), sent exactly as given:
    // no CR is added, any byte may appear.
    std::map<std::string, std::string> replies;

    // Send each reply in this many parts of about equal size...
    std::size_t splitParts = 1;
    // ...or, when not empty, cut it before each of these byte offsets instead.
    std::vector<std::size_t> splitOffsets;
    // The pause between two parts of a reply.
    std::chrono::milliseconds splitDelay{0};

    // Pace traffic like a 9600 baud 7E1 line, 10 bits (1.042 ms) a character, both ways.
    bool pace = false;

    // Act on commands and record them, but never reply.
    bool silent = false;

    // Answer SETTHRESH as usual but keep the threshold held (a reader that rejects the level).
    bool keepThreshold = false;

    // Reply to every command with `garbageBytes` (then a CR if `garbageEndsWithCr`).
    bool garbage = false;
    std::string garbageBytes = kDefaultGarbage;
    bool garbageEndsWithCr = false;

    // Hang up as soon as this many frames have arrived, without answering the last one; 0 = never.
    std::size_t hangUpAfterFrames = 0;
};

} // namespace simreader
