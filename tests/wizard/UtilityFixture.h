#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/System.h>
#include <framework/testing/SerialPorts.h>
#include <wizard/CheckUpdate.h>
#include <wizard/Dovrelle.h>
#include <wizard/Execute.h>
#include <wizard/SelectPort.h>

#include <string>
#include <vector>

#include "support/EventLoop.h"

// Device paths are never opened by these tests.
inline std::vector<framework::SerialPortInfo> ThreePorts() {
    return {{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"ttyUSB1", "/dev/ttyUSB1"}};
}

// The window of a class as the user sees it: its shown top-level widget.
inline QWidget* ShownTopLevel(const std::string& className) {
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QString::fromStdString(className) && widget->isVisible()) {
            if (found) {
                ADD_FAILURE() << "two shown windows of class " << className;
            }
            found = widget;
        }
    }
    return found;
}

// Clicks a button on a shown window; false when there is no such button.
inline bool Click(const std::string& className, const std::string& control) {
    QWidget* top = ShownTopLevel(className);
    auto* button = top ? top->findChild<QPushButton*>(QString::fromStdString(control)) : nullptr;
    if (!button) {
        ADD_FAILURE() << "no button " << control << " on a shown " << className;
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The welcome window's Next, then waits until the port window is up.
inline bool GoToPortWindow() {
    return Click("Dovrelle", "next2") &&
           testsupport::WaitFor([] { return ShownTopLevel("SelectPort") != nullptr; });
}

// The utility brought up in-process as start-up does, without its event loop:
// menu bar, application object and welcome window. Tests pump events
// themselves and drive the windows as a user would, through their widgets.
class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Initialise();
        MakeClassesKnown();
        framework::testing::UseSerialPorts(ThreePorts());
        StartUtility();
    }

    void TearDown() override {
        ShutDownUtilityParts();
        framework::Shutdown();
    }
};
