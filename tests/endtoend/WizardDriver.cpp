#include "WizardDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <framework/Instance.h>

namespace driver {

QWidget* Shown(const char* windowClass) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(windowClass) && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

bool IsShown(const char* windowClass) { return Shown(windowClass) != nullptr; }

bool Click(const char* windowClass, const char* button) {
    QWidget* window = Shown(windowClass);
    auto* target = window ? window->findChild<QPushButton*>(QLatin1String(button)) : nullptr;
    if (!target || !target->isEnabled()) {
        return false;
    }
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

bool ChoosePort(int row) {
    QWidget* window = Shown("SelectPort");
    auto* popup = window ? window->findChild<QComboBox*>(QStringLiteral("ComPorts")) : nullptr;
    if (!popup || row >= popup->count()) {
        return false;
    }
    popup->setCurrentIndex(row);
    return true;
}

bool SetLevel(int level) {
    QWidget* window = Shown("SelectPort");
    auto* slider = window ? window->findChild<QSlider*>(QStringLiteral("Slider1")) : nullptr;
    if (!slider) {
        return false;
    }
    slider->setValue(level);
    return true;
}

std::string LabelText(const std::string& windowClass, const std::string& label) {
    return framework::WindowInstance(windowClass)->Get<framework::StaticText>(label)->Text();
}

} // namespace driver
