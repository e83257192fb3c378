#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <poll.h>
#include <unistd.h>

#include <framework/Instance.h>
#include <framework/Serial.h>
#include <framework/System.h>
#include <framework/Thread.h>
#include <framework/Window.h>
#include <framework/testing/Serial.h>
#include <framework/testing/SerialPorts.h>

#include <simreader/PtyPair.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkFixture.h"
#include "support/EventLoop.h"

using framework::Decode;
using framework::Encodings;
using framework::Instance;
using framework::Ref;
using framework::Serial;
using framework::Setting;
using framework::SettingError;
using framework::Settings;
using testsupport::WaitFor;
using namespace std::chrono_literals;

namespace {

// The line every design of this program asks for: 9600 baud, 7 data bits,
// even parity, 1 stop bit, no flow control.
const Settings kLine = {{"Baud", 8},    {"Bits", 2},    {"Parity", 2}, {"Stop", 0},
                        {"XON", false}, {"CTS", false}, {"DTR", false}};
const Serial::Line kReaderLine = {9600, 7, Serial::Parity::Even, Serial::StopBits::One,
                                  Serial::FlowControl::None};

const std::string kReplacement = "\xEF\xBF\xBD";

struct Events {
    int data = 0;
    int error = 0;
    int lines = 0;
    std::vector<int> lastLinesChanged;
    bool closeOnData = false;
    bool closeOnError = false;
};

Events& Counted() {
    static Events events;
    return events;
}

class SerialProbe : public framework::Window {
public:
    static constexpr const char* kClassName = "SerialProbe";

    void Serial1_DataAvailable(Serial&) {
        ++Counted().data;
        if (Counted().closeOnData) {
            Close();
        }
    }
    void Serial1_Error(Serial&) {
        ++Counted().error;
        if (Counted().closeOnError) {
            Close();
        }
    }
    void Serial1_LineStateChanged(Serial&, const std::vector<int>& changed) {
        ++Counted().lines;
        Counted().lastLinesChanged = changed;
    }

protected:
    void Layout() override { ApplySettings({{"Width", 100}, {"Height", 50}}); }
    void CreateControls() override {
        for (const char* name : {"Serial1", "Serial2", "Unbound"}) {
            AddControl<Serial>(name)->ApplySettings(kLine);
        }
        BindEvent("Serial1", "DataAvailable", &SerialProbe::Serial1_DataAvailable);
        BindEvent("Serial1", "Error", &SerialProbe::Serial1_Error);
        BindEvent("Serial1", "LineStateChanged", &SerialProbe::Serial1_LineStateChanged);
        for (const char* name : {"Serial1", "Serial2"}) {
            Get<Serial>(name)->SetSerialPort(framework::System().SerialPort(0));
        }
    }
};

// Writes, then waits for the output to drain, as the worker does before it
// starts waiting for a reply; `drained` runs before the event loop gets
// another pass.
class Sender : public framework::Thread {
public:
    Sender(Ref<Serial> serial, std::string bytes, std::function<void()> drained)
        : m_serial(std::move(serial)), m_bytes(std::move(bytes)), m_drained(std::move(drained)) {}

protected:
    framework::Task Event_Run() override {
        m_serial->Write(m_bytes);
        co_await m_serial->XmitWait();
        m_drained();
    }

private:
    Ref<Serial> m_serial;
    std::string m_bytes;
    std::function<void()> m_drained;
};

// How often the event loop wakes while the program has nothing to do: a
// descriptor that keeps reporting a hang-up would wake it without end.
int WakeupsWhileIdle(std::chrono::milliseconds span) {
    int wakeups = 0;
    QEventLoop loop;
    auto counter = QObject::connect(QAbstractEventDispatcher::instance(),
                                    &QAbstractEventDispatcher::awake, [&wakeups] { ++wakeups; });
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counter);
    return wakeups;
}

// The far end of the line, read on a thread of its own as a device would read
// it, so that a write larger than the pty holds can drain while the event loop
// is not running.
class FarEnd {
public:
    explicit FarEnd(int fd) : m_thread([this, fd] { Run(fd); }) {}
    ~FarEnd() {
        m_stop = true;
        m_thread.join();
    }

    // Blocks until `size` bytes have arrived; the deadline only ends a broken run.
    std::size_t WaitForBytes(std::size_t size) {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_for(lock, 10s, [&] { return m_count >= size; });
        return m_count;
    }

private:
    void Run(int fd) {
        char chunk[4096];
        while (!m_stop) {
            pollfd master{fd, POLLIN, 0};
            ::poll(&master, 1, 20);
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                m_count += static_cast<std::size_t>(n);
                m_arrived.notify_all();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::size_t m_count = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

class SerialTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Counted() = {};
        m_pty = std::make_unique<simreader::PtyPair>(false);
        framework::testing::UseSerialPorts({{"pty0", m_pty->SlavePath()}});
        framework::MakeClassKnown<SerialProbe>();
    }

    Ref<Serial> Port(const char* name = "Serial1") {
        return Instance<SerialProbe>()->Get<Serial>(name);
    }

    void WriteMaster(const std::string& bytes) {
        ASSERT_EQ(::write(m_pty->MasterFd(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // What the master has received, once `size` bytes are there.
    std::string ReadMaster(std::size_t size) {
        std::string received;
        WaitFor([&] {
            ReadAvailable(received);
            return received.size() >= size;
        });
        return received;
    }

    void ReadAvailable(std::string& received) {
        char chunk[4096];
        ssize_t n = 0;
        while ((n = ::read(m_pty->MasterFd(), chunk, sizeof chunk)) > 0) {
            received.append(chunk, static_cast<std::size_t>(n));
        }
    }

    std::unique_ptr<simreader::PtyPair> m_pty;
};

} // namespace

TEST_F(SerialTest, DesignCodesMapToTheLine) { EXPECT_EQ(Port()->LineSettings(), kReaderLine); }

TEST_F(SerialTest, CodesWithoutAMeaningRaiseSettingError) {
    const Setting refused[] = {{"Baud", 99},    {"Bits", 3},   {"Parity", 5},
                               {"Stop", 4},     {"DTR", true}, {"Baud", std::string("8")},
                               {"Handshake", 1}};
    for (const auto& setting : refused) {
        SCOPED_TRACE(setting.name);
        EXPECT_THROW(Port()->ApplySettings({setting}), SettingError);
    }
    EXPECT_EQ(Port()->LineSettings(), kReaderLine);
}

TEST_F(SerialTest, OnlyTheFirstOpenOfAPortSucceedsAndRefusalsRaiseNoError) {
    EXPECT_TRUE(Port()->Open());
    EXPECT_FALSE(Port("Serial2")->Open()) << "the port is held by Serial1";
    EXPECT_FALSE(Port()->Open()) << "already open";
    EXPECT_FALSE(Port("Unbound")->Open()) << "no port bound";
    EXPECT_TRUE(Port()->IsOpen());
    EXPECT_FALSE(Port("Serial2")->IsOpen());
    testsupport::RunEventsFor(50ms);
    EXPECT_EQ(Counted().error, 0);
}

TEST_F(SerialTest, ClosedPortCanBeOpenedAgain) {
    ASSERT_TRUE(Port()->Open());
    Port()->Close();
    EXPECT_FALSE(Port()->IsOpen());
    EXPECT_TRUE(Port("Serial2")->Open());
}

TEST_F(SerialTest, WrittenBytesReachTheLine) {
    ASSERT_TRUE(Port()->Open());
    const std::string frame = "\x12\x1BGETCONFIG\x12"
                              "E\r";
    Port()->Write(frame);
    EXPECT_EQ(ReadMaster(frame.size()), frame);
}

TEST_F(SerialTest, EveryArrivalRaisesDataAvailableWhileInputStaysBuffered) {
    ASSERT_TRUE(Port()->Open());
    WriteMaster("OK");
    ASSERT_TRUE(WaitFor([] { return Counted().data == 1; }));
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), "OK");

    // Unread input is still there when the rest of the reply arrives.
    WriteMaster("\xFF"
                "70%\r");
    ASSERT_TRUE(WaitFor([] { return Counted().data == 2; }));
    const std::string whole = "OK" + kReplacement + "70%\r";
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), whole);
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), whole);
    EXPECT_EQ(Port()->ReadAll(Encodings::ASCII), whole);
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), "");
    EXPECT_EQ(Port()->ReadAll(Encodings::ASCII), "");
}

TEST_F(SerialTest, LongInputIsBufferedWholeAndInOrder) {
    ASSERT_TRUE(Port()->Open());
    // Far more than one read of the port takes, with line noise among it.
    std::string bytes;
    for (int i = 0; bytes.size() < 300'000; ++i) {
        bytes += std::to_string(i) + (i % 97 == 0 ? "\xFF" : " ");
    }
    bytes += "\r";
    std::size_t written = 0;
    const std::string expected = Decode(bytes, Encodings::ASCII);
    ASSERT_TRUE(WaitFor([&] {
        // The master takes what fits; the rest goes once the port has read some.
        ssize_t n = ::write(m_pty->MasterFd(), bytes.data() + written, bytes.size() - written);
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
        return Port()->LookAhead(Encodings::ASCII).size() >= expected.size();
    }));
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), expected);
    EXPECT_EQ(Port()->ReadAll(Encodings::ASCII), expected);
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), "");
}

TEST_F(SerialTest, FlushDiscardsUnreadInput) {
    ASSERT_TRUE(Port()->Open());
    WriteMaster("stale");
    ASSERT_TRUE(WaitFor([] { return Counted().data == 1; }));
    Port()->Flush();
    EXPECT_EQ(Port()->LookAhead(Encodings::ASCII), "");
    WriteMaster("fresh");
    ASSERT_TRUE(WaitFor([] { return Counted().data == 2; }));
    EXPECT_EQ(Port()->ReadAll(Encodings::ASCII), "fresh");
}

TEST_F(SerialTest, XmitWaitGoesOnOnceTheWriteHasLeft) {
    ASSERT_TRUE(Port()->Open());
    FarEnd farEnd(m_pty->MasterFd());
    // Far more than the pty holds, so the port writes it in many pieces.
    const std::string payload(256 * 1024, 'x');
    std::size_t arrived = 0;
    bool done = false;
    std::make_shared<Sender>(Port(), payload, [&] {
        arrived = farEnd.WaitForBytes(payload.size());
        done = true;
    })->Run();
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_EQ(arrived, payload.size());
}

TEST_F(SerialTest, ModemLinesOfAPtyRaiseNothing) {
    ASSERT_TRUE(Port()->Open());
    // Several polls of the modem lines, each of which fails on a pty.
    testsupport::RunEventsFor(350ms);
    EXPECT_EQ(Counted().lines, 0);
    EXPECT_EQ(Counted().error, 0);
    EXPECT_TRUE(Port()->IsOpen());
}

// As an adapter's lines would read: a pty has none of its own.
TEST_F(SerialTest, ModemLineChangeNamesTheLinesThatChanged) {
    constexpr int kDsr = 0x04, kCts = 0x40, kDcd = 0x100;
    const std::string device = m_pty->SlavePath();
    framework::testing::PresentModemLines(device, kDsr | kCts);
    ASSERT_TRUE(Port()->Open());
    ASSERT_TRUE(WaitFor([&] { return framework::testing::ModemLineReads(device) > 0; }));
    framework::testing::PresentModemLines(device, kDsr | kDcd);
    ASSERT_TRUE(WaitFor([] { return Counted().lines > 0; }));
    EXPECT_EQ(Counted().lastLinesChanged, (std::vector<int>{kCts, kDcd}));
}

TEST_F(SerialTest, HangUpRaisesErrorOnceAndLetsTheDeviceGo) {
    ASSERT_TRUE(Port()->Open());
    m_pty->Close();
    ASSERT_TRUE(WaitFor([] { return Counted().error > 0; }));
    EXPECT_LT(WakeupsWhileIdle(300ms), 50);
    EXPECT_EQ(Counted().error, 1);
    EXPECT_EQ(Counted().lines, 0);
    EXPECT_FALSE(Port()->IsOpen());
}

TEST_F(SerialTest, DataHandlerClosingItsWindowLetsThePortGo) {
    ASSERT_TRUE(Port()->Open());
    Counted().closeOnData = true;
    auto serial = Port();
    WriteMaster("OK\r");
    ASSERT_TRUE(WaitFor([&] { return serial.IsNil(); }));
    testsupport::RunEventsFor(20ms);
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
    // The fresh window's control gets the port that the closed one held.
    EXPECT_TRUE(Port()->Open());
}

TEST_F(SerialTest, ErrorHandlerClosingItsWindowReturnsSafely) {
    ASSERT_TRUE(Port()->Open());
    Counted().closeOnError = true;
    auto serial = Port();
    m_pty->Close();
    ASSERT_TRUE(WaitFor([&] { return serial.IsNil(); }));
    testsupport::RunEventsFor(20ms);
    EXPECT_EQ(Counted().error, 1);
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
}
