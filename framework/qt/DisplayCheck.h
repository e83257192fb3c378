#pragma once

#include <string>

namespace framework {

// Why no window could be shown on this session's display, or "" when one can.
// Asked before the toolkit starts: Qt aborts with a core dump when it can't
// reach its display, and its message suggests reinstalling it.
std::string DisplayProblem();

} // namespace framework
