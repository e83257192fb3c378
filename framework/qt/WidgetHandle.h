#pragma once

#include <QPointer>
#include <QWidget>

namespace framework {

class Window;

struct WidgetHandle {
    QPointer<QWidget> widget;
};

// The widget that a window's controls are placed in.
QWidget* ContentOf(Window& window);

} // namespace framework
