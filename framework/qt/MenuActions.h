#pragma once

class QAction;

namespace framework {

class MenuItem;

// Builds, once, the Qt action that stands for an entry in every window's menu
// bar: a QMenu's action for a menu, a separator, or a command.
struct MenuActions {
    static QAction* ActionOf(MenuItem& item);
};

} // namespace framework
