#pragma once

#include <optional>
#include <string>

#include <framework/Serial.h>

// How replies are delimited: all the buffered input, taken at a moment when it
// ends in a carriage return. Input that doesn't end so stays buffered for the
// next arrival to complete.
std::optional<std::string> TakeCompleteReply(framework::Serial& serial);
