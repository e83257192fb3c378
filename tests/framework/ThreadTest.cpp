#include <framework/Thread.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "support/EventLoop.h"

using framework::Task;
using framework::Thread;
using testsupport::WaitFor;

namespace {

using Log = std::vector<std::string>;

class Stepper : public Thread {
public:
    Stepper(std::shared_ptr<Log> log, std::string name, int steps)
        : m_log(std::move(log)), m_name(std::move(name)), m_steps(steps) {}

protected:
    Task Event_Run() override {
        for (int i = 0; i < m_steps; ++i) {
            m_log->push_back(m_name + std::to_string(i));
            co_await framework::Yield();
        }
    }

private:
    std::shared_ptr<Log> m_log;
    std::string m_name;
    int m_steps;
};

struct Flag {
    bool set = false;
    bool resumed = false;
    bool destroyed = false;
};

// Notes its own destruction, to show a torn-down thread's locals are released.
struct Sentinel {
    std::shared_ptr<Flag> flag;
    ~Sentinel() { flag->destroyed = true; }
};

class Waiter : public Thread {
public:
    explicit Waiter(std::shared_ptr<Flag> flag) : m_flag(std::move(flag)) {}

protected:
    Task Event_Run() override {
        Sentinel sentinel{m_flag};
        co_await Step();
        m_flag->resumed = true;
    }
    // A nested step, as the worker's SendAndWait is.
    Task Step() {
        auto flag = m_flag;
        co_await framework::YieldUntil([flag] { return flag->set; });
    }

private:
    std::shared_ptr<Flag> m_flag;
};

class Thrower : public Thread {
protected:
    Task Event_Run() override {
        co_await framework::Yield();
        throw std::runtime_error("worker failed");
    }
};

} // namespace

using ThreadTest = FrameworkTest;

TEST_F(ThreadTest, StartsOnlyAfterTheStarterReturnsAndInterleavesAtYields) {
    auto log = std::make_shared<Log>();
    std::make_shared<Stepper>(log, "a", 3)->Run();
    std::make_shared<Stepper>(log, "b", 3)->Run();
    // Nothing holds the threads now, and neither has started: the caller runs on.
    EXPECT_TRUE(log->empty());
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
    EXPECT_EQ(*log, (Log{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(ThreadTest, WaitingThreadGoesOnOnlyOnceItsConditionHolds) {
    auto flag = std::make_shared<Flag>();
    std::make_shared<Waiter>(flag)->Run();
    testsupport::RunEventsFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(flag->resumed);
    flag->set = true;
    ASSERT_TRUE(WaitFor([&] { return flag->resumed; }));
    EXPECT_TRUE(flag->destroyed);
}

TEST_F(ThreadTest, ThreadSuspendedAtShutdownIsTornDownWithItsLocals) {
    auto flag = std::make_shared<Flag>();
    std::make_shared<Waiter>(flag)->Run();
    testsupport::RunEventsFor(std::chrono::milliseconds(20));
    ASSERT_EQ(framework::RunningThreadCount(), 1);
    framework::Shutdown();
    EXPECT_TRUE(flag->destroyed);
    EXPECT_FALSE(flag->resumed);
    framework::Initialise();
}

TEST_F(ThreadTest, ExceptionLeavingAThreadIsReportedNotFatal) {
    std::make_shared<Thrower>()->Run();
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
}
