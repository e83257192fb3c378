#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/System.h>
#include <framework/testing/SerialPorts.h>
#include <simreader/SimulatedReader.h>

#include "WizardDriver.h"
#include "support/EventLoop.h"
#include "support/MessageBoxes.h"
#include "support/WindowActions.h"

// The utility brought up in-process with the simulated reader as its second
// serial port; every message box is answered and its text kept.
class WizardOnPty : public ::testing::Test {
protected:
    void SetUp() override { StartReader({}); }

    void StartReader(simreader::SimulatedReaderOptions options) {
        m_reader = std::make_unique<simreader::SimulatedReader>(options);
        m_reader->Start();
        framework::Initialise();
        MakeClassesKnown();
        // The reader is the second port, so the index in the port reference counts.
        framework::testing::UseSerialPorts(
            {{"ttyS0", "/dev/null-no-such-port"}, {"ttyUSB0", m_reader->SlavePath()}});
        StartUtility();
    }

    void TearDown() override {
        ShutDownUtilityParts();
        framework::Shutdown();
        m_reader.reset();
    }

    // Welcome, port and level, Next: the update window is up.
    void ChooseReaderAndLevel(int level) {
        ASSERT_TRUE(driver::GoToPortWindow());
        ASSERT_TRUE(driver::ChoosePort(1));
        ASSERT_TRUE(driver::SetLevel(level));
        ASSERT_TRUE(testsupport::Click("SelectPort", "Next2"));
        ASSERT_TRUE(testsupport::WaitFor([] { return testsupport::IsShown("Execute"); }));
    }

    // An update whose worker sent SETTHRESH to a reader that stays silent, so
    // the worker waits for its first reply.
    void UpdateHeldAtTheFirstReply(int level) {
        simreader::SimulatedReaderOptions silent;
        silent.silent = true;
        m_reader->SetOptions(silent);
        ChooseReaderAndLevel(level);
        ASSERT_TRUE(testsupport::Click("Execute", "Update"));
        ASSERT_TRUE(testsupport::WaitFor([&] { return m_reader->Frames().size() == 1; }));
    }

    // An update whose reader hangs up on its first frame, once the serial
    // error has been told: the worker waits on.
    void UpdateHungUpAtTheFirstFrame(int level) {
        auto hangingUp = simreader::SimulatedReaderOptions{};
        hangingUp.hangUpAfterFrames = 1;
        m_reader->SetOptions(hangingUp);
        ChooseReaderAndLevel(level);
        ASSERT_TRUE(testsupport::Click("Execute", "Update"));
        ASSERT_TRUE(testsupport::WaitFor([&] { return m_boxes.Texts().size() == 1; }));
    }

    void Update() {
        ASSERT_TRUE(testsupport::Click("Execute", "Update"));
        ASSERT_TRUE(testsupport::WaitFor([] { return testsupport::IsShown("CheckUpdate"); }));
    }

    std::string Response() { return driver::LabelText("Execute", "Response"); }

    // The host may have written its last frame before the reader's thread has
    // read it: wait for as many bytes as expected, then compare them all.
    void ExpectReceived(const std::string& expected) {
        testsupport::WaitFor([&] { return m_reader->ReceivedBytes().size() >= expected.size(); },
                             std::chrono::seconds(5));
        EXPECT_EQ(m_reader->ReceivedBytes(), expected);
    }

    std::unique_ptr<simreader::SimulatedReader> m_reader;
    testsupport::MessageBoxes m_boxes;
};
