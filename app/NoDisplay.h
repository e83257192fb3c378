#pragma once

#include <string>

#include <framework/DisplayFailure.h>

// The one line that tells why no window can be shown and what to do.
std::string NoDisplayLine(const framework::DisplayFailure& failure);

// Writes that line to standard error and ends the process with status 2.
[[noreturn]] void EndForWantOfADisplay(const framework::DisplayFailure& failure);
