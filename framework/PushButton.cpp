/*
 * Wraps a QPushButton as a control with an Action event. A user's click and Push both end in the
 * button's clicked signal, which raises Action, so they share one path. The caption is kept here
 * as well as in the widget, so it can be read back without one.
 */
#include "PushButton.h"

#include <QPushButton>

#include "qt/WidgetHandle.h"

namespace framework {

namespace {
QPushButton* ButtonOf(const WidgetHandle& handle) {
    return static_cast<QPushButton*>(handle.widget.data());
}
} // namespace

PushButton::PushButton() : RectControl({"Action"}) {}

void PushButton::Attach(Window& window) {
    auto* button = new QPushButton(ContentOf(window));
    button->setObjectName(QString::fromUtf8(Name()));
    // In a dialog, Qt would otherwise let Enter press whichever button has the focus; the Default
    // setting makes that choice instead.
    button->setAutoDefault(false);
    button->show();
    QObject::connect(button, &QPushButton::clicked, button, [this] { Raise("Action"); });
    m_handle->widget = button;
}

void PushButton::SetCaption(const std::string& caption) {
    m_caption = caption;
    if (QPushButton* button = ButtonOf(*m_handle)) {
        button->setText(QString::fromUtf8(caption));
    }
}

void PushButton::Push() {
    // With no widget or a disabled button, nothing is clicked and no Action is raised.
    if (QPushButton* button = ButtonOf(*m_handle); button && button->isEnabled()) {
        button->click();
    }
}

bool PushButton::Apply(const Setting& s) {
    if (s.name == "Caption") {
        SetCaption(AsText(s));
    } else if (s.name == "Default") {
        ButtonOf(*m_handle)->setDefault(AsBool(s));
    } else if (s.name == "Cancel") {
        // Escape does nothing in these windows; a cancel button would quit.
        AsBool(s);
    } else {
        return RectControl::Apply(s);
    }
    return true;
}

} // namespace framework
