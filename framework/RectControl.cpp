#include "RectControl.h"

#include <QFont>

#include "Window.h"
#include "qt/WidgetHandle.h"
#include "qt/WindowWidgets.h"

namespace framework {

QWidget* ContentOf(Window& window) { return window.Widgets().Content(); }

RectControl::RectControl(std::vector<std::string> events)
    : Control(std::move(events)), m_handle(std::make_unique<WidgetHandle>()) {}

RectControl::~RectControl() = default;

void RectControl::SetEnabled(bool enabled) {
    if (m_handle->widget) {
        m_handle->widget->setEnabled(enabled);
    }
}

bool RectControl::Enabled() const { return m_handle->widget && m_handle->widget->isEnabled(); }

void RectControl::SetVisible(bool visible) {
    if (m_handle->widget) {
        // Not setVisible: that would show the control's window with it.
        m_handle->widget->setHidden(!visible);
    }
}

bool RectControl::Visible() const { return m_handle->widget && !m_handle->widget->isHidden(); }

RectControl::Rect RectControl::Bounds() const {
    if (!m_handle->widget) {
        return {};
    }
    QRect r = m_handle->widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

bool RectControl::Apply(const Setting& s) {
    QWidget* w = m_handle->widget;
    const std::string& n = s.name;
    if (n == "Left" || n == "Top" || n == "Width" || n == "Height") {
        QRect r = w->geometry();
        int v = AsInt(s);
        if (n == "Left") {
            r.moveLeft(v);
        } else if (n == "Top") {
            r.moveTop(v);
        } else if (n == "Width") {
            r.setWidth(v);
        } else {
            r.setHeight(v);
        }
        w->setGeometry(r);
    } else if (n == "Visible") {
        SetVisible(AsBool(s));
    } else if (n == "Enabled") {
        SetEnabled(AsBool(s));
    } else if (n == "HelpTag") {
        w->setToolTip(QString::fromUtf8(AsText(s)));
    } else if (n == "TextFont") {
        // "System" is the platform's own font, which the widget already has.
        if (AsText(s) != "System") {
            QFont f = w->font();
            f.setFamily(QString::fromUtf8(AsText(s)));
            w->setFont(f);
        }
    } else if (n == "TextSize") {
        // The designs measure text in the same units as their rectangles, so
        // the size is in pixels; taken as points it would overflow its label.
        if (AsInt(s) > 0) {
            QFont f = w->font();
            f.setPixelSize(AsInt(s));
            w->setFont(f);
        }
    } else if (n == "Bold" || n == "Italic" || n == "Underline") {
        QFont f = w->font();
        if (n == "Bold") {
            f.setBold(AsBool(s));
        } else if (n == "Italic") {
            f.setItalic(AsBool(s));
        } else {
            f.setUnderline(AsBool(s));
        }
        w->setFont(f);
    } else if (n == "LockLeft" || n == "LockTop" || n == "LockRight" || n == "LockBottom" ||
               n == "AutoDeactivate") {
        // Locks only matter when a window is resized, and these windows never are.
        AsBool(s);
    } else if (n == "TabPanelIndex") {
        AsInt(s);
    } else if (n == "InitialParent") {
        AsText(s);
    } else {
        return false;
    }
    return true;
}

} // namespace framework
