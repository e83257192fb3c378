// Faults on a real pseudo-terminal: odd bytes, floods, markup, vanishing and
// forbidden ports, windows closed and quits while a worker waits. In each,
// nothing is lost, no frame is sent twice or interleaved, nothing crashes or hangs.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QLabel>
#include <QSerialPort>
#include <QTimer>

#include <framework/Instance.h>
#include <framework/Serial.h>
#include <reader/CommandFrame.h>
#include <simreader/Replies.h>

#include "WizardFixture.h"
#include "support/TopLevels.h"

using namespace std::chrono_literals;
using testsupport::WaitFor;

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

std::string UpdateFrames(const std::string& level) {
    return protocol::SetThreshFrame(level) + protocol::ChecksumFrame() + protocol::ResetFrame();
}

// Whether some other program could now open the port: only once we let go of it.
bool PortIsFree(const std::string& device) {
    QSerialPort probe(QString::fromStdString(device));
    bool opened = probe.open(QIODevice::ReadWrite);
    probe.close();
    return opened;
}

// A label of the update window, shown or hidden.
QLabel* ExecuteLabel(const char* name) {
    const auto windows = testsupport::TopLevels("Execute");
    return windows.empty() ? nullptr : windows.front()->findChild<QLabel*>(QLatin1String(name));
}

using Faults = WizardOnPty;

TEST_F(Faults, HighBytesAndNulInARepliesAreDecodedShownAndCounted) {
    auto options = simreader::SimulatedReaderOptions{};
    options.replies["SETTHRESH"] = std::string("\x80\xFF\x00OK\r", 6);
    options.replies["GETCONFIG"] = std::string("\x90\x00GF OMR V2.31T78 D3\r", 21);
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(7);
    Update();
    EXPECT_EQ(Response().substr(0, 10), kReplacement + kReplacement + std::string("\0OK\r", 4));
    ASSERT_TRUE(testsupport::Click("CheckUpdate", "Check"));
    ASSERT_TRUE(WaitFor([] { return framework::QuitRequested(); }));
    // Each replaced byte is one character, so the threshold stays at 16 and 17.
    ASSERT_EQ(m_boxes.Texts().size(), 1u);
    EXPECT_NE(m_boxes.Texts()[0].find("78% (7)"), std::string::npos);
    ExpectReceived(UpdateFrames("7") + protocol::GetConfigFrame());
}

TEST_F(Faults, AMebibyteWithoutCarriageReturnIsDeliveredWholeOnceItEnds) {
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(3));

    const std::string flood(1 << 20, 'A');
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    m_reader->SetOptions({});
    m_reader->Send(flood);
    m_reader->Send("\r");
    ASSERT_TRUE(WaitFor([] { return testsupport::IsShown("CheckUpdate"); }));
    // Delivered once and whole, and the windows kept answering while it streamed in.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(Response(), flood + "\r" + simreader::StandardReply("CHECKSUM", 70));
    ExpectReceived(UpdateFrames("3"));
}

TEST_F(Faults, AReplyArrivingByteByByteIsTakenOnce) {
    auto options = simreader::SimulatedReaderOptions{};
    const std::string reply = simreader::StandardReply("SETTHRESH", 74);
    options.splitParts = reply.size();
    options.splitDelay = 3ms;
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(5);
    Update();
    EXPECT_EQ(Response(), reply + simreader::StandardReply("CHECKSUM", 74));
    ExpectReceived(UpdateFrames("5"));
}

TEST_F(Faults, MarkupInARepliesIsShownAsTheLiteralText) {
    const std::string markup = "<b>x</b><img src=\"file:///etc/passwd\">\r";
    auto options = simreader::SimulatedReaderOptions{};
    options.replies["SETTHRESH"] = "OK\r";
    options.replies["CHECKSUM"] = markup;
    m_reader->SetOptions(options);
    ChooseReaderAndLevel(3);
    Update();
    // The update window is hidden now; the mailbox keeps the last reply.
    const QString shown = QString::fromStdString(markup).replace('\r', '\n');
    for (const char* name : {"SingleResponse", "Response"}) {
        QLabel* label = ExecuteLabel(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        EXPECT_TRUE(label->text().endsWith(shown)) << name;
    }
    EXPECT_EQ(driver::LabelText("Execute", "SingleResponse"), markup);
}

// A device under a name of its own, as an adapter has: the name goes when the
// adapter is unplugged and comes back when it is plugged in again, where a
// pty's own number would soon name someone else's pty.
class NamedDevice {
public:
    NamedDevice() {
        if (mkdtemp(m_folder)) {
            m_path = std::string(m_folder) + "/ttyUSB9";
        }
    }
    ~NamedDevice() {
        unlink(m_path.c_str());
        rmdir(m_folder);
    }
    const std::string& Path() const { return m_path; }
    bool PlugIn(const std::string& device) {
        return !m_path.empty() && symlink(device.c_str(), m_path.c_str()) == 0;
    }
    bool Unplug() { return unlink(m_path.c_str()) == 0; }

private:
    char m_folder[27] = "/tmp/dovrelle-ports-XXXXXX";
    std::string m_path;
};

TEST_F(Faults, APortThatVanishedAfterListingCannotBeOpened) {
    NamedDevice device;
    ASSERT_TRUE(device.PlugIn(m_reader->SlavePath()));
    framework::testing::UseSerialPorts(
        {{"ttyS0", "/dev/null-no-such-port"}, {"ttyUSB9", device.Path()}});
    ASSERT_TRUE(driver::GoToPortWindow());
    ASSERT_TRUE(driver::ChoosePort(1));
    ASSERT_TRUE(testsupport::Click("SelectPort", "Next2"));
    ASSERT_TRUE(device.Unplug());
    ASSERT_TRUE(testsupport::Click("Execute", "Update"));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() == 1; }));
    EXPECT_EQ(m_boxes.Texts()[0], "Serial Port could not be opened.");
    EXPECT_TRUE(testsupport::IsShown("Execute"));
    EXPECT_TRUE(m_reader->ReceivedBytes().empty());
}

// The chosen index keeps naming the chosen port: a device plugged in since,
// which the system lists ahead of it, changes nothing.
TEST_F(Faults, ADevicePluggedInAfterTheChoiceLeavesTheChosenPortOpened) {
    ChooseReaderAndLevel(3);
    framework::testing::UseSerialPorts({{"ttyACM0", "/dev/null-no-such-port"},
                                        {"ttyS0", "/dev/null-no-such-port"},
                                        {"ttyUSB0", m_reader->SlavePath()}});
    Update();
    ExpectReceived(UpdateFrames("3"));
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// The worker that waits on a hung-up line keeps the serial control, so a second
// Update cannot open the port under it, not even once the adapter is back
// under its name: only a new start of the utility opens it again.
TEST_F(Faults, AfterAHangUpWhileTheWorkerWaitsASecondUpdateCannotOpenThePort) {
    NamedDevice device;
    ASSERT_TRUE(device.PlugIn(m_reader->SlavePath()));
    framework::testing::UseSerialPorts(
        {{"ttyS0", "/dev/null-no-such-port"}, {"ttyUSB9", device.Path()}});
    ASSERT_NO_FATAL_FAILURE(UpdateHungUpAtTheFirstFrame(3));
    ASSERT_EQ(m_boxes.Texts()[0], "Serial Port Error!");

    simreader::SimulatedReader pluggedBack;
    pluggedBack.Start();
    ASSERT_TRUE(device.Unplug());
    ASSERT_TRUE(device.PlugIn(pluggedBack.SlavePath()));
    ASSERT_TRUE(testsupport::Click("Execute", "Update"));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() == 2; }));
    EXPECT_EQ(m_boxes.Texts()[1], "Serial Port could not be opened.");
    EXPECT_TRUE(testsupport::IsShown("Execute"));
    EXPECT_TRUE(pluggedBack.ReceivedBytes().empty());
}

// Root reads and writes any file; for the length of a test it gives that up,
// so a device's permissions apply to it as to any user.
class FilePermissionsApply {
public:
    FilePermissionsApply() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &m_header, reduced);
    }
    ~FilePermissionsApply() { syscall(SYS_capset, &m_header, m_saved); }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
};

TEST_F(Faults, APortTheUserMayNotOpenIsReportedAsNotOpened) {
    ASSERT_EQ(chmod(m_reader->SlavePath().c_str(), 0), 0);
    FilePermissionsApply permissions;
    ASSERT_LT(open(m_reader->SlavePath().c_str(), O_RDWR | O_NOCTTY), 0);
    ChooseReaderAndLevel(3);
    ASSERT_TRUE(testsupport::Click("Execute", "Update"));
    ASSERT_TRUE(WaitFor([&] { return m_boxes.Texts().size() == 1; }));
    EXPECT_EQ(m_boxes.Texts()[0], "Serial Port could not be opened.");
    EXPECT_TRUE(m_reader->ReceivedBytes().empty());
}

TEST_F(Faults, ClosingTheUpdateWindowWhileTheWorkerWaitsQuitsAndFreesThePort) {
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(3));
    testsupport::ShownWindow("Execute")->close(); // its close box
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
    // The worker met its window gone: reported, not a crash; nothing else was sent.
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
    ExpectReceived(protocol::SetThreshFrame("3"));
    EXPECT_TRUE(WaitFor([&] { return PortIsFree(m_reader->SlavePath()); }));
}

TEST_F(Faults, QuittingWhileTheWorkerWaitsShutsDownCleanlyAndFreesThePort) {
    ASSERT_NO_FATAL_FAILURE(UpdateHeldAtTheFirstReply(3));
    ASSERT_TRUE(testsupport::Click("Execute", "PushButton1"));
    ASSERT_TRUE(framework::QuitRequested());
    EXPECT_FALSE(PortIsFree(m_reader->SlavePath()));
    ShutDownUtilityParts();
    framework::Shutdown();
    EXPECT_EQ(framework::RunningThreadCount(), 0);
    EXPECT_TRUE(PortIsFree(m_reader->SlavePath()));
    ExpectReceived(protocol::SetThreshFrame("3"));
    framework::Initialise(); // for the fixture's own shut-down
}

} // namespace
