/*
 * Searches the threshold table, one level per step, for the number in a reader's reply.
 */
#include "ReadBack.h"

#include <utility>

#include <framework/Text.h>

namespace protocol {

ReadBackSearch::ReadBackSearch(std::string_view reply, ThresholdTable table)
    : m_table(std::move(table)), m_threshold(framework::Val(framework::Mid(reply, 16, 2))) {}

bool ReadBackSearch::Step() {
    const std::string& entry = m_table[static_cast<std::size_t>(m_level)];
    if (framework::Val(entry) == m_threshold) {
        m_found = ReadBack{m_level, entry};
        return true;
    }
    // A miss at level 9 makes this 10, past the last index, so the search ends with nothing found;
    // another Step would read outside the table.
    ++m_level;
    return m_level > static_cast<int>(m_table.size()) - 1;
}

std::optional<ReadBack> ReadBackLevel(std::string_view reply, const ThresholdTable& table) {
    ReadBackSearch search(reply, table);
    while (!search.Step()) {
    }
    return search.Found();
}

} // namespace protocol
