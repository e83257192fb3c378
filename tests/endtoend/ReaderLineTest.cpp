// The update window's Serial1 as a worker uses it: the line it asks of the
// port, what it finds left over from an earlier run, and the modem-line event
// through the window's binding.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <framework/Instance.h>
#include <framework/Serial.h>
#include <framework/StaticText.h>
#include <framework/testing/Serial.h>
#include <simreader/Replies.h>
#include <wizard/Execute.h>

#include "WizardFixture.h"
#include "support/NamedCase.h"

using framework::Instance;
using framework::Serial;
using framework::StaticText;
using testsupport::WaitFor;

namespace {

// Bytes in the port's input queue that nobody has read yet.
int Waiting(const std::string& device) {
    int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    int waiting = -1;
    if (fd >= 0) {
        ::ioctl(fd, FIONREAD, &waiting);
        ::close(fd);
    }
    return waiting;
}

TEST_F(WizardOnPty, TheWorkerOpensThePortForTheReadersLine) {
    framework::testing::PortsAsked asked;
    ChooseReaderAndLevel(3);
    Update();
    EXPECT_EQ(asked.Of(m_reader->SlavePath()),
              (Serial::Line{9600, 7, Serial::Parity::Even, Serial::StopBits::One,
                            Serial::FlowControl::None}));
}

struct LeftOverCase : testsupport::NamedCase {
    std::string inTheMailbox; // put there before the update
    std::string onTheLine;    // sent by the reader before the port is opened
};

class LeftOver : public WizardOnPty, public ::testing::WithParamInterface<LeftOverCase> {};

// A reply from an earlier run is never taken for the reply to a command.
TEST_P(LeftOver, IsNotTakenForTheFirstReply) {
    ChooseReaderAndLevel(5);
    Instance<Execute>()->Get<StaticText>("SingleResponse")->SetText(GetParam().inTheMailbox);
    if (!GetParam().onTheLine.empty()) {
        m_reader->Send(GetParam().onTheLine);
        ASSERT_TRUE(WaitFor([&] {
            return Waiting(m_reader->SlavePath()) == static_cast<int>(GetParam().onTheLine.size());
        }));
    }
    Update();
    EXPECT_EQ(Response(),
              simreader::StandardReply("SETTHRESH", 74) + simreader::StandardReply("CHECKSUM", 74));
}

INSTANTIATE_TEST_SUITE_P(Replies, LeftOver,
                         ::testing::Values(LeftOverCase{"InTheMailbox", "OLD REPLY\r", ""},
                                           LeftOverCase{"WaitingOnTheLine", "", "OLD REPLY\r"}),
                         testsupport::CaseName());

// The reader on a USB adapter whose modem lines change while a worker waits:
// the port the worker opened watches them, and tells each change once.
TEST_F(WizardOnPty, EachChangeOfTheModemLinesShowsTheLineMessageOnce) {
    constexpr int kDsr = 0x04, kCts = 0x40, kDcd = 0x100;
    const std::string device = m_reader->SlavePath();
    using framework::testing::ModemLineReads;
    using framework::testing::PresentModemLines;
    // The lines as presented last have been found, then read again unchanged.
    auto readAgain = [&] { return WaitFor([&] { return ModemLineReads(device) >= 2; }); };
    PresentModemLines(device, kDsr | kCts);
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(3));
    ASSERT_TRUE(readAgain()) << "the open port's modem lines are never read";
    EXPECT_TRUE(m_boxes.Texts().empty()) << "the first reading is no change";

    PresentModemLines(device, kDsr | kCts | kDcd);
    ASSERT_TRUE(WaitFor([&] { return !m_boxes.Texts().empty(); }));
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(m_boxes.Texts().size(), 1u);
    PresentModemLines(device, kDsr);
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() >= 2; }));
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>(2, "Serial Port: Line State Changed."));
    EXPECT_EQ(m_reader->Frames().size(), 1u);
}

} // namespace
