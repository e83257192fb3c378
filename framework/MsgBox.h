#pragma once

#include <string>

namespace framework {

// A modal message box showing `text` as plain text. Returns once the user has
// dismissed it; the event loop, and with it the serial link, keeps running.
void MsgBox(const std::string& text);

} // namespace framework
