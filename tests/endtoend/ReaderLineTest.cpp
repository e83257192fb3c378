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
#include <simreader/Replies.h>
#include <wizard/Execute.h>

#include "WizardFixture.h"
#include "support/NamedCase.h"

using namespace std::chrono_literals;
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

std::shared_ptr<Serial> Serial1() { return Instance<Execute>()->Get<Serial>("Serial1").Lock(); }

TEST_F(WizardOnPty, TheWorkerOpensThePortForTheReadersLine) {
    ChooseReaderAndLevel(3);
    Update();
    EXPECT_EQ(framework::testing::AskedOfPort(*Serial1()),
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

// As a USB adapter reports a change of its modem lines while a worker waits.
TEST_F(WizardOnPty, EachChangeOfTheModemLinesShowsTheLineMessageOnce) {
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(3));
    constexpr int kDsr = 0x04, kCts = 0x40, kDcd = 0x100;
    auto serial = Serial1();
    framework::testing::PresentModemLines(*serial, kDsr | kCts);
    EXPECT_TRUE(m_boxes.Texts().empty()) << "the first reading is no change";
    framework::testing::PresentModemLines(*serial, kDsr | kCts | kDcd);
    framework::testing::PresentModemLines(*serial, kDsr | kCts | kDcd);
    testsupport::RunEventsFor(300ms); // the control goes on reading them meanwhile
    framework::testing::PresentModemLines(*serial, kDsr);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>(2, "Serial Port: Line State Changed."));
    EXPECT_EQ(m_reader->Frames().size(), 1u);
}

} // namespace
