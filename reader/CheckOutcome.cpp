#include "CheckOutcome.h"

#include <framework/Text.h>

using framework::EndOfLine;
using framework::Str;

namespace protocol {

CheckOutcome DecideReadBack(const std::optional<ReadBack>& found, std::string_view chosenLevel) {
    // A reader that rejected SETTHRESH still answers it, and reads back the
    // threshold it kept: only the level that went out counts as a success.
    if (found && Str(found->level) == chosenLevel) {
        return {true, "The update was successful!" + EndOfLine() + EndOfLine() +
                          "The Ravensmoor has been set to a sensitivity of " + found->entry + " (" +
                          Str(found->level) + ")." + EndOfLine() + EndOfLine() +
                          "The utility will now close."};
    }
    return {false, "Sorry. The update was unsuccessful. The utility will now close."};
}

CheckOutcome DecideReadBack(std::string_view reply, const ThresholdTable& table,
                            std::string_view chosenLevel) {
    return DecideReadBack(ReadBackLevel(reply, table), chosenLevel);
}

} // namespace protocol
