/*
 * Finds a shown wizard window by class, then the control inside it by object name, and sets it
 * through Qt; label text is read through the framework instead, which also works on a hidden
 * window.
 */
#include "WizardDriver.h"

#include <QComboBox>
#include <QSlider>

#include <framework/Instance.h>

#include "support/EventLoop.h"
#include "support/WindowActions.h"

namespace driver {

bool GoToPortWindow() {
    return testsupport::Click("Dovrelle", "next2") &&
           testsupport::WaitFor([] { return testsupport::IsShown("SelectPort"); });
}

bool ChoosePort(int row) {
    QWidget* window = testsupport::ShownWindow("SelectPort");
    auto* popup = window ? window->findChild<QComboBox*>(QStringLiteral("ComPorts")) : nullptr;
    // Rows count from 0, so with two ports row 2 is refused.
    if (!popup || row >= popup->count()) {
        return false;
    }
    popup->setCurrentIndex(row);
    return true;
}

bool SetLevel(int level) {
    QWidget* window = testsupport::ShownWindow("SelectPort");
    auto* slider = window ? window->findChild<QSlider*>(QStringLiteral("Slider1")) : nullptr;
    if (!slider) {
        return false;
    }
    // Qt limits the value to the slider's range, so true does not prove that this exact level was
    // set.
    slider->setValue(level);
    return true;
}

std::string LabelText(const std::string& windowClass, const std::string& label) {
    return framework::WindowInstance(windowClass)->Get<framework::StaticText>(label)->Text();
}

} // namespace driver
