/*
 * Looks up shown windows by class name and clicks their buttons, recording a gtest failure for
 * what is missing. The lookup underlies the other two functions, so a class shown twice fails the
 * test through them too.
 */
#include "WindowActions.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "TopLevels.h"

namespace testsupport {

QWidget* ShownWindow(const std::string& className) {
    const std::vector<QWidget*> shown = ShownTopLevels(className);
    if (shown.size() > 1) {
        ADD_FAILURE() << shown.size() << " shown windows of class " << className;
    }
    // With two shown, the first is still returned: the failure is recorded but doesn't stop the
    // caller.
    return shown.empty() ? nullptr : shown.front();
}

bool IsShown(const std::string& className) { return ShownWindow(className) != nullptr; }

bool Click(const std::string& className, const std::string& button) {
    QWidget* window = ShownWindow(className);
    if (!window) {
        ADD_FAILURE() << "no shown " << className << " window to click " << button << " on";
        return false;
    }
    auto* target = window->findChild<QPushButton*>(QString::fromStdString(button));
    if (!target) {
        ADD_FAILURE() << "no button " << button << " on the shown " << className << " window";
        return false;
    }
    // Qt would silently ignore a click on a disabled button.
    if (!target->isEnabled()) {
        ADD_FAILURE() << "button " << button << " on the " << className << " window is disabled";
        return false;
    }
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

} // namespace testsupport
