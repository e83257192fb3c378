#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace simreader {

// Bytes waiting for the reader's transmit line, released with the timing the reader's UART and
// firmware would give them: a part of a reply goes out no sooner than its pause after the part
// before, and when paced every character takes one character time on the line.
class TransmitQueue {
public:
    using Clock = std::chrono::steady_clock;

    struct Part {
        std::string bytes;
        Clock::time_point notBefore;          // when the reader had this ready
        Clock::duration pauseBefore{};        // idle line after the previous part
        std::optional<std::size_t> endsReply; // on a reply's last part: the frame it answers
    };

    struct FinishedReply {
        std::size_t frame;
        bool endsWithCr;
    };

    explicit TransmitQueue(Clock::duration charTime) : m_charTime(charTime) {}

    void SetPaced(bool paced) { m_paced = paced; }
    void Push(Part part) { m_parts.push_back(std::move(part)); }
    void Clear();
    bool Empty() const { return m_parts.empty(); }

    // When the next bytes are due on the line; nothing when the queue is empty.
    std::optional<Clock::time_point> NextDue() const;

    // The bytes to write once NextDue() has come: a single byte when paced. Empty for an empty
    // part, which still has to be consumed.
    std::string_view DueBytes() const;

    // Takes `count` bytes of DueBytes() as written at `now`; tells which reply that finished, if
    // any.
    std::optional<FinishedReply> Consume(std::size_t count, Clock::time_point now);

private:
    Clock::time_point HeadReady() const;

    Clock::duration m_charTime;
    bool m_paced = false;
    std::deque<Part> m_parts;
    std::size_t m_written = 0;       // bytes of the front part already on the line
    Clock::time_point m_lastPartEnd; // when the previous part's last byte went out
    Clock::time_point m_lineFreeAt;  // end of the last character slot used when paced
};

} // namespace simreader
