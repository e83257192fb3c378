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

#include "endtoend/WizardDriver.h"
#include "support/EventLoop.h"
#include "support/WindowActions.h"

// Device paths are never opened by these tests.
inline std::vector<framework::SerialPortInfo> ThreePorts() {
    return {{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"ttyUSB1", "/dev/ttyUSB1"}};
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
