#pragma once

#include <string_view>
#include <vector>

class QWidget;

namespace testsupport {

// The top-level widgets standing for a window class, shown or hidden.
std::vector<QWidget*> TopLevels(std::string_view className);

// Those of them that are shown: the window as the user sees it. One, where
// all is well.
std::vector<QWidget*> ShownTopLevels(std::string_view className);

} // namespace testsupport
