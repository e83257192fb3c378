// Another program's lock on a port, as a terminal program or a dial-out tool
// leaves it in the system's lock directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <framework/Instance.h>
#include <framework/Serial.h>
#include <framework/System.h>
#include <framework/Window.h>
#include <framework/testing/SerialPorts.h>

#include <simreader/PtyPair.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FrameworkFixture.h"
#include "support/EventLoop.h"
#include "support/NamedCase.h"
#include "support/QtLockFile.h"

using framework::Instance;
using framework::Serial;
using namespace std::chrono_literals;

namespace {

// Where Qt locks a port on this system (/var/lock links to /run/lock).
const std::string kLockDirectory = "/var/lock";

int& Errors() {
    static int errors = 0;
    return errors;
}

class LockProbe : public framework::Window {
public:
    static constexpr const char* kClassName = "LockProbe";

    void Serial1_Error(Serial&) { ++Errors(); }

protected:
    void Layout() override { ApplySettings({{"Width", 100}, {"Height", 50}}); }
    void CreateControls() override {
        AddControl<Serial>("Serial1")->SetSerialPort(framework::System().SerialPort(0));
        BindEvent("Serial1", "Error", &LockProbe::Serial1_Error);
    }
};

// A process other than this one, alive until the object goes.
class LiveProcess {
public:
    LiveProcess() : m_pid(::fork()) {
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // gone with the test, whatever ends it
            for (;;) {
                ::pause();
            }
        }
    }
    ~LiveProcess() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// The number of a process that has ended and been reaped.
pid_t DeadPid() {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

std::string HostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

std::string Padded(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d", static_cast<int>(pid));
    return text;
}

// The formats other programs write their locks in.
std::string Uucp(pid_t pid) { return Padded(pid) + "\n"; }
std::string Minicom(pid_t pid) { return Padded(pid) + " minicom root\n"; }
std::string QtNamingAnotherProgram(pid_t pid) {
    return std::to_string(pid) + "\ncutecom\n" + HostName() + "\n";
}
std::string NoNumber(pid_t) { return "minicom root\n"; }

enum class Holder { Live, Dead };

struct LockCase : testsupport::NamedCase {
    std::string (*contents)(pid_t holder);
    Holder holder;
    std::chrono::seconds age;
    bool opens;
};

class SerialLock : public FrameworkTest, public ::testing::WithParamInterface<LockCase> {
protected:
    void SetUp() override {
        if (::access(kLockDirectory.c_str(), W_OK) != 0) {
            GTEST_SKIP() << kLockDirectory << " is not writable here, so no lock can be planted";
        }
        FrameworkTest::SetUp();
        Errors() = 0;
        m_pty = std::make_unique<simreader::PtyPair>(false);
        framework::testing::UseSerialPorts({{"pty0", m_pty->SlavePath()}});
        framework::MakeClassKnown<LockProbe>();
        m_lockPath = testsupport::QtLockFileOf(m_pty->SlavePath());
        // The lock this test plants is the one Qt itself takes for the pty.
        ASSERT_TRUE(Port()->Open());
        ASSERT_EQ(::access(m_lockPath.c_str(), F_OK), 0) << "Qt locks the pty elsewhere";
        Port()->Close();
    }

    void TearDown() override {
        if (!m_pty) {
            return;
        }
        Port()->Close();
        ::unlink(m_lockPath.c_str());
        FrameworkTest::TearDown();
    }

    framework::Ref<Serial> Port() { return Instance<LockProbe>()->Get<Serial>("Serial1"); }

    void PlantLock(const std::string& contents, std::chrono::seconds age) {
        std::ofstream(m_lockPath, std::ios::trunc) << contents;
        timespec then{};
        ::clock_gettime(CLOCK_REALTIME, &then);
        then.tv_sec -= age.count();
        const timespec times[2] = {then, then};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_lockPath.c_str(), times, 0), 0);
    }

    // The lock file's bytes and modification time, or "" once it is gone.
    std::string LockAsItIs() const {
        struct stat info {};
        if (::stat(m_lockPath.c_str(), &info) != 0) {
            return "";
        }
        std::ostringstream text;
        text << std::ifstream(m_lockPath).rdbuf() << "@" << info.st_mtim.tv_sec << "."
             << info.st_mtim.tv_nsec;
        return text.str();
    }

    std::unique_ptr<simreader::PtyPair> m_pty;
    std::string m_lockPath;
};

// A live holder keeps its port whatever form its lock takes and however old it
// is; a lock that names no live process is Qt's to clear.
TEST_P(SerialLock, OpensOnlyWhenNoLiveProcessHoldsTheLock) {
    const LockCase& c = GetParam();
    LiveProcess live;
    ASSERT_NO_FATAL_FAILURE(
        PlantLock(c.contents(c.holder == Holder::Live ? live.Pid() : DeadPid()), c.age));
    const std::string planted = LockAsItIs();

    if (c.opens) {
        EXPECT_TRUE(Port()->Open());
        return;
    }
    EXPECT_FALSE(Port()->Open());
    EXPECT_FALSE(Port()->IsOpen());
    testsupport::RunEventsFor(50ms);
    EXPECT_EQ(Errors(), 0) << "a refused open raises no Error";
    EXPECT_EQ(LockAsItIs(), planted) << "the other program's lock is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SerialLock,
    ::testing::Values(LockCase{"Uucp", Uucp, Holder::Live, 0s, false},
                      LockCase{"MinicomFresh", Minicom, Holder::Live, 0s, false},
                      LockCase{"MinicomOld", Minicom, Holder::Live, 60s, false},
                      LockCase{"QtNamingAnotherProgram", QtNamingAnotherProgram, Holder::Live, 0s,
                               false},
                      LockCase{"UucpOfADeadProcess", Uucp, Holder::Dead, 0s, true},
                      LockCase{"OldWithNoNumber", NoNumber, Holder::Dead, 60s, true}),
    testsupport::CaseName());

} // namespace
