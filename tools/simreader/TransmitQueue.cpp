#include "TransmitQueue.h"

#include <algorithm>

namespace simreader {

void TransmitQueue::Clear() {
    m_parts.clear();
    m_written = 0;
}

TransmitQueue::Clock::time_point TransmitQueue::HeadReady() const {
    const Part& head = m_parts.front();
    return std::max(head.notBefore, m_lastPartEnd + head.pauseBefore);
}

std::optional<TransmitQueue::Clock::time_point> TransmitQueue::NextDue() const {
    if (m_parts.empty()) {
        return std::nullopt;
    }
    if (!m_paced || m_parts.front().bytes.empty()) {
        return HeadReady();
    }
    // A character counts as sent once its whole slot has passed, so a reply of n characters can't
    // finish sooner than n character times after the reader had it ready.
    return std::max(HeadReady(), m_lineFreeAt) + m_charTime;
}

std::string_view TransmitQueue::DueBytes() const {
    if (m_parts.empty()) {
        return {};
    }
    const std::string_view rest = std::string_view(m_parts.front().bytes).substr(m_written);
    return m_paced ? rest.substr(0, 1) : rest;
}

std::optional<TransmitQueue::FinishedReply> TransmitQueue::Consume(std::size_t count,
                                                                   Clock::time_point now) {
    if (m_parts.empty()) {
        return std::nullopt;
    }
    if (m_paced && count > 0) {
        // The slot's scheduled end, not `now`: a late wake-up must not slow the line down for good.
        m_lineFreeAt = *NextDue();
    }
    m_written += count;
    const Part& head = m_parts.front();
    if (m_written < head.bytes.size()) {
        return std::nullopt;
    }
    std::optional<FinishedReply> finished;
    if (head.endsReply) {
        finished = FinishedReply{*head.endsReply, !head.bytes.empty() && head.bytes.back() == '\r'};
    }
    m_lastPartEnd = now;
    m_written = 0;
    m_parts.pop_front();
    return finished;
}

} // namespace simreader
