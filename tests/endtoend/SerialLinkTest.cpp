// The update window's serial link on a real pty: how replies reach the
// mailbox, the messages of its error and line events, and workers that find
// no action or no port.

#include <gtest/gtest.h>

#include <QSerialPort>

#include <framework/Instance.h>
#include <framework/Serial.h>
#include <framework/StaticText.h>
#include <framework/System.h>
#include <reader/CommandFrame.h>
#include <reader/UpdateScanner.h>
#include <wizard/Execute.h>

#include "WizardFixture.h"
#include "support/NamedCase.h"

using namespace std::chrono_literals;
using framework::Instance;
using framework::Serial;
using framework::StaticText;
using testsupport::WaitFor;

namespace {

struct ArrivalCase : testsupport::NamedCase {
    std::vector<std::string> arrivals; // each sent once the previous one has been taken in
    std::string mailbox;               // what the mailbox holds afterwards
};

class DataRule : public WizardOnPty, public ::testing::WithParamInterface<ArrivalCase> {};

// Input reaches the mailbox only at an arrival that leaves it ending in CR,
// all of it at once, replacing what was there.
TEST_P(DataRule, DeliversAllBufferedInputWhenItEndsInACarriageReturn) {
    ChooseReaderAndLevel(3);
    auto serial = Instance<Execute>()->Get<Serial>("Serial1");
    serial->SetSerialPort(framework::System().SerialPort(1));
    ASSERT_TRUE(serial->Open());
    auto mailbox = Instance<Execute>()->Get<StaticText>("SingleResponse");
    mailbox->SetText("stale");
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto& arrival : GetParam().arrivals) {
        m_reader->Send(arrival);
        // Taken in: delivered, or waiting in the buffer for more.
        ASSERT_TRUE(WaitFor([&] {
            return endsWith(serial->LookAhead(framework::Encodings::ASCII), arrival) ||
                   endsWith(mailbox->Text(), arrival);
        }));
    }
    EXPECT_EQ(mailbox->Text(), GetParam().mailbox);
    serial->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, DataRule,
    ::testing::Values(
        ArrivalCase{"PartWithoutCrChangesNothing", {"CS 5A"}, "stale"},
        ArrivalCase{"PartsJoinedWhenTheCrComes", {"CS 5A", "3C\r"}, "CS 5A3C\r"},
        ArrivalCase{
            "AReplyAndTheStartOfTheNextWaitForTheNextCr", {"OK\rCS 5A", "3C\r"}, "OK\rCS 5A3C\r"},
        ArrivalCase{"ALineFeedAfterTheCrHoldsItBack", {"OK\r\n"}, "stale"},
        ArrivalCase{"ALoneCrIsAReply", {"\r"}, "\r"},
        ArrivalCase{"OfTwoRepliesTheMailboxKeepsTheSecond", {"OK\r", "CS 5A3C\r"}, "CS 5A3C\r"}),
    testsupport::CaseName());

TEST_F(WizardOnPty, TheLineAndErrorEventsOnlyInform) {
    ChooseReaderAndLevel(3);
    auto execute = Instance<Execute>().Lock();
    auto serial = execute->Get<Serial>("Serial1").Lock();
    execute->Get<StaticText>("SingleResponse")->SetText("kept");
    execute->Serial1_LineStateChanged(*serial, {2, 4});
    execute->Serial1_Error(*serial);
    EXPECT_EQ(m_boxes.Texts(),
              (std::vector<std::string>{"Serial Port: Line State Changed.", "Serial Port Error!"}));
    EXPECT_EQ(execute->Get<StaticText>("SingleResponse")->Text(), "kept");
}

TEST_F(WizardOnPty, AWorkerWithoutAnActionSaysSoSendsNothingAndClosesThePort) {
    ChooseReaderAndLevel(3);
    // ToDo still holds its designed text: no button has written an action.
    Instance<Execute>()->NewObject<UpdateScanner>()->Run();
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"No specified action from ToDo.text"});
    EXPECT_FALSE(Instance<Execute>()->Get<Serial>("Serial1")->IsOpen());
    EXPECT_TRUE(m_reader->ReceivedBytes().empty());
    EXPECT_TRUE(testsupport::IsShown("Execute"));
}

TEST_F(WizardOnPty, ACheckThatCannotOpenThePortLeavesTheCheckWindowUpToTryAgain) {
    ChooseReaderAndLevel(8);
    Update();
    QSerialPort other(QString::fromStdString(m_reader->SlavePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)); // another program holds the port
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() == 1; }));
    EXPECT_EQ(m_boxes.Texts()[0], "Serial Port could not be opened.");
    EXPECT_TRUE(testsupport::IsShown("CheckUpdate"));
    EXPECT_FALSE(framework::QuitRequested());
    EXPECT_EQ(driver::LabelText("Execute", "ToDo"), "Check");

    other.close();
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([] { return framework::QuitRequested(); }));
    ASSERT_EQ(m_boxes.Texts().size(), 2u);
    EXPECT_NE(m_boxes.Texts()[1].find("80% (8)"), std::string::npos);
    ExpectReceived(protocol::SetThreshFrame("8") + protocol::ChecksumFrame() +
                   protocol::ResetFrame() + protocol::GetConfigFrame());
}

} // namespace
