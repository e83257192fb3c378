// The whole wizard in-process, against the simulated reader on a pseudo-terminal.

#include <gtest/gtest.h>

#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/Serial.h>
#include <framework/System.h>
#include <reader/CommandFrame.h>
#include <simreader/Replies.h>
#include <simreader/SimulatedReader.h>

#include "WizardDriver.h"
#include "WizardFixture.h"
#include "reader/CheckTexts.h"
#include "support/EventLoop.h"
#include "support/NamedCase.h"

using namespace std::chrono_literals;
using testsupport::WaitFor;

namespace {

using checktexts::ConfigReply;
using checktexts::kFailure;
using checktexts::Success;

// Levels map to thresholds two apart: 6 is 76% here, 4 is 72% and 2 is 68% further down.
TEST_F(WizardOnPty, UpdateThenCheckSetsTheLevelAndReportsWhatTheReaderHolds) {
    ChooseReaderAndLevel(6);
    Update();
    EXPECT_FALSE(testsupport::IsShown("Execute"));
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([] { return framework::QuitRequested(); }));

    EXPECT_EQ(framework::QuitCode(), 0);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{Success("76%", 6)});
    ExpectReceived(protocol::SetThreshFrame("6") + protocol::ChecksumFrame() +
                   protocol::ResetFrame() + protocol::GetConfigFrame());
    // Four frames go out but three replies are kept: RESET leaves no text here. The reply to the
    // check is added after those of the update.
    EXPECT_EQ(Response(), simreader::StandardReply("SETTHRESH", 76) +
                              simreader::StandardReply("CHECKSUM", 76) +
                              simreader::StandardReply("GETCONFIG", 76));
    // A request to quit does not destroy the windows, so the hidden one can still be asked whether
    // its port was closed.
    EXPECT_FALSE(framework::WindowInstance("Execute")->Get<framework::Serial>("Serial1")->IsOpen());
}

// One read-back: the level set on the slider, the text sent back for GETCONFIG, and the single
// message expected. With level 1 chosen, a reading of 72 is level 4 and so a failure; 65 fails
// against level 3, which is 70.
struct CheckCase : testsupport::NamedCase {
    int chosenLevel;
    std::string getConfigReply;
    std::string report;
};

class CheckReport : public WizardOnPty, public ::testing::WithParamInterface<CheckCase> {};

// Success names what the reader holds, and only when that is the level chosen.
TEST_P(CheckReport, NamesTheThresholdTheReaderReportsOrTheFailure) {
    auto options = simreader::SimulatedReaderOptions{};
    // Only GETCONFIG is replaced, so the update runs on ordinary replies and the outcome depends
    // on the read-back alone.
    options.replies["GETCONFIG"] = GetParam().getConfigReply;
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(GetParam().chosenLevel);
    Update();
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([] { return framework::QuitRequested(); }));
    // The wizard ends with code 0 after a failure as well; the message is what tells the two
    // apart.
    EXPECT_EQ(framework::QuitCode(), 0);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{GetParam().report});
}

// The worker's read-back end to end: the reading and the decision have their
// own table with the reader library's tests.
INSTANTIATE_TEST_SUITE_P(
    ReadBack, CheckReport,
    ::testing::Values(CheckCase{"SeventyTwoIsLevelFour", 4, ConfigReply("72"), Success("72%", 4)},
                      CheckCase{"AnotherLevelThanChosen", 1, ConfigReply("72"), kFailure},
                      CheckCase{"OddValue", 3, ConfigReply("65"), kFailure}),
    testsupport::CaseName());

// A reader that answers SETTHRESH but keeps its threshold has not been updated,
// although every reply came back and the read-back matches a level.
TEST_F(WizardOnPty, AReaderThatKeepsItsThresholdIsReportedAsAFailedUpdate) {
    auto options = simreader::SimulatedReaderOptions{};
    // The reader stays at 70 and reports it, while level 4 needs 72. As 70 is level 3, a check for
    // just any known level would pass here.
    options.keepThreshold = true;
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(4);
    Update();
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([] { return framework::QuitRequested(); }));
    EXPECT_EQ(framework::QuitCode(), 0);
    EXPECT_EQ(m_reader->Threshold(), 70);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kFailure});
    EXPECT_EQ(Response(), simreader::StandardReply("SETTHRESH", 70) +
                              simreader::StandardReply("CHECKSUM", 70) +
                              simreader::StandardReply("GETCONFIG", 70));
}

TEST_F(WizardOnPty, RepliesSplitIntoPartsAreTakenWholeAndOnce) {
    auto options = simreader::SimulatedReaderOptions{};
    // Each reply comes in three pieces 30 ms apart; taking a piece for a whole reply would move
    // the worker on too early and cut the text in Response.
    options.splitParts = 3;
    options.splitDelay = 30ms;
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(2);
    Update();
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([] { return framework::QuitRequested(); }));
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{Success("68%", 2)});
    EXPECT_EQ(Response(), simreader::StandardReply("SETTHRESH", 68) +
                              simreader::StandardReply("CHECKSUM", 68) +
                              simreader::StandardReply("GETCONFIG", 68));
    EXPECT_EQ(m_reader->Frames().size(), 4u);
}

TEST_F(WizardOnPty, ALineFeedAfterTheCarriageReturnHoldsTheReplyBackUntilTheNextOne) {
    auto options = simreader::SimulatedReaderOptions{};
    options.replies["SETTHRESH"] = "OK\r\n";
    options.replies["CHECKSUM"] = "SUM 1234\r";
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(5);
    // Update() is not used here, as it waits for the check window, which cannot come up before the
    // later CR.
    ASSERT_TRUE(testsupport::Click("Execute", "Update"));
    // The SETTHRESH reply ends in LF, so the worker is still waiting for it.
    ASSERT_TRUE(WaitFor([&] { return m_reader->RepliesWritten() >= 1; }));
    // A reply written by the reader may not have been taken in yet; the pause gives it time to
    // arrive, and a wrong step time to show.
    testsupport::RunEventsFor(100ms);
    EXPECT_EQ(m_reader->Frames().size(), 1u);
    EXPECT_TRUE(testsupport::IsShown("Execute"));
    // A later CR completes the held input, delivered as one text with the LF.
    m_reader->Send("LATE\r");
    ASSERT_TRUE(WaitFor([] { return testsupport::IsShown("CheckUpdate"); }));
    EXPECT_EQ(Response(), "OK\r\nLATE\rSUM 1234\r");
}

TEST_F(WizardOnPty, ASilentReaderKeepsTheWorkerWaitingWhileTheWindowsAnswerAndCloseQuits) {
    // A failed ASSERT inside a helper only leaves the helper; the wrapper ends the test too, so
    // the checks below do not run on a half-done set-up.
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(3));
    testsupport::RunEventsFor(200ms);
    // Still one frame: the wait neither gives up and goes on to CHECKSUM nor sends SETTHRESH
    // again.
    EXPECT_EQ(m_reader->Frames().size(), 1u);
    EXPECT_FALSE(framework::QuitRequested());
    ASSERT_TRUE(testsupport::Click("Execute", "PushButton1"));
    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(WizardOnPty, AHangUpWhileWaitingIsReportedOnceAndTheWorkerWaitsOn) {
    ASSERT_NO_FATAL_FAILURE(UpdateHungUpAtTheFirstFrame(3));
    // The helper returns at the first message, so this extra time is what would let a repeated one
    // show up.
    testsupport::RunEventsFor(300ms);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Serial Port Error!"});
    EXPECT_TRUE(testsupport::IsShown("Execute"));
    EXPECT_FALSE(testsupport::IsShown("CheckUpdate"));
    EXPECT_FALSE(framework::QuitRequested());
}

TEST_F(WizardOnPty, APortThatCannotBeOpenedIsReportedAndNothingMovesOn) {
    ASSERT_TRUE(driver::GoToPortWindow());
    // Row 0 is the fixture's ttyS0, whose path does not exist; the reader sits on row 1.
    ASSERT_TRUE(driver::ChoosePort(0));
    ASSERT_TRUE(testsupport::Click("SelectPort", "Next2"));
    ASSERT_TRUE(WaitFor([] { return testsupport::IsShown("Execute"); }));
    ASSERT_TRUE(testsupport::Click("Execute", "Update"));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() == 1; }));
    EXPECT_EQ(m_boxes.Texts()[0], "Serial Port could not be opened.");
    EXPECT_TRUE(testsupport::IsShown("Execute"));
    EXPECT_EQ(driver::LabelText("Execute", "ToDo"), "Update");
    EXPECT_TRUE(m_reader->ReceivedBytes().empty());
}

TEST_F(WizardOnPty, ASecondPressWhileAWorkerRunsCannotOpenThePortAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(4));
    ASSERT_TRUE(testsupport::Click("Execute", "Update"));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() == 1; }));
    EXPECT_EQ(m_boxes.Texts()[0], "Serial Port could not be opened.");
    // The first worker still holds the port and waits; the reader answers it now.
    auto answering = simreader::SimulatedReaderOptions{};
    // New options do not answer the SETTHRESH already received in silence, hence the reply sent by
    // hand.
    m_reader->SetOptions(answering);
    m_reader->Send("OK\r");
    // At least two rather than exactly two: the reader answers by itself again, so RESET may
    // already have followed CHECKSUM.
    ASSERT_TRUE(WaitFor([&] { return m_reader->Frames().size() >= 2; }));
    m_reader->Send("SUM\r");
    ASSERT_TRUE(WaitFor([] { return testsupport::IsShown("CheckUpdate"); }));
    // A single set of frames in order shows that the second press put nothing on the line.
    ExpectReceived(protocol::SetThreshFrame("4") + protocol::ChecksumFrame() +
                   protocol::ResetFrame());
}

} // namespace
