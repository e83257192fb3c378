/*
 * Takes the buffered input only when it ends in Chr(13); empty input yields nothing.
 */
#include "ReplyRule.h"

#include <framework/Text.h>

using framework::Encodings;

std::optional<std::string> TakeCompleteReply(framework::Serial& serial) {
    const std::string& input = serial.LookAhead(Encodings::ASCII);
    if (framework::Right(input, 1) != framework::Chr(13)) {
        return std::nullopt;
    }
    return serial.ReadAll(Encodings::ASCII);
}
