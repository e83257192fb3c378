/*
 * Runs small coroutine threads on the test's event loop and checks when they start, how they take
 * turns, and what becomes of them after an exception or at shutdown. A thread gives way at its
 * co_await, so the test has to pump events with WaitFor or RunEventsFor before it can see
 * progress. Threads and tests share plain, unlocked state: a log, a Flag or public members.
 * Several tests keep no pointer to the thread after Run, so the state they inspect is held
 * separately.
 */
#include <QTimer>

#include <framework/MsgBox.h>
#include <framework/Thread.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "support/EventLoop.h"
#include "support/MessageBoxes.h"

using framework::Task;
using framework::Thread;
using testsupport::WaitFor;

namespace {

using Log = std::vector<std::string>;

// Writes its name and step number, then yields, so the order of entries in a shared log shows how
// threads alternated. With name "a" and 3 steps it leaves a0, a1, a2.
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

// Shared by pointer between a test and its Waiter, so it can still be read once the thread is
// gone. The test writes set; the thread's side writes the other two.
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
        // Lives in the coroutine's frame across the wait, so it is destroyed both when the body
        // ends and when a suspended frame is torn down.
        Sentinel sentinel{m_flag};
        co_await Step();
        m_flag->resumed = true;
    }
    // A nested step, as the worker's SendAndWait is.
    Task Step() {
        // The condition holds its own share of the flag and does not reach through this.
        auto flag = m_flag;
        co_await framework::YieldUntil([flag] { return flag->set; });
    }

private:
    std::shared_ptr<Flag> m_flag;
};

class Thrower : public Thread {
protected:
    Task Event_Run() override {
        // Yielding first makes the exception leave a body that has already been suspended and
        // resumed.
        co_await framework::Yield();
        throw std::runtime_error("worker failed");
    }
};

// Yields until told to stop, counting its turns.
class Spinner : public Thread {
public:
    int turns = 0;
    bool stop = false;

protected:
    Task Event_Run() override {
        while (!stop) {
            ++turns;
            co_await framework::Yield();
        }
    }
};

// Shows a message box from inside a thread, as the worker reports a result.
class Reporter : public Thread {
public:
    bool boxUp = false;
    bool done = false;

protected:
    Task Event_Run() override {
        co_await framework::Yield();
        // True just while MsgBox has not returned; Watcher counts its turns by it.
        boxUp = true;
        framework::MsgBox("Level 3 <b>set</b>\rdone");
        boxUp = false;
        done = true;
    }
};

// Counts the turns another thread gets while the reporter's box is up, and
// lets the box be answered once it has seen enough of them.
class Watcher : public Thread {
public:
    Watcher(std::shared_ptr<Reporter> reporter, testsupport::MessageBoxes& boxes)
        : m_reporter(std::move(reporter)), m_boxes(boxes) {}
    int turnsDuringBox = 0;

protected:
    Task Event_Run() override {
        while (!m_reporter->done) {
            // The count goes up only while the box is up, because && stops at a false boxUp. The
            // equality releases the box once, on the fifth such turn.
            if (m_reporter->boxUp && ++turnsDuringBox == 5) {
                m_boxes.Hold(false);
            }
            co_await framework::Yield();
        }
    }

private:
    std::shared_ptr<Reporter> m_reporter;
    testsupport::MessageBoxes& m_boxes;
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
    // No suspension lies between setting resumed and the end of the body, so the sentinel is
    // already gone when WaitFor sees the flag.
    EXPECT_TRUE(flag->destroyed);
}

TEST_F(ThreadTest, ThreadSuspendedAtShutdownIsTornDownWithItsLocals) {
    auto flag = std::make_shared<Flag>();
    std::make_shared<Waiter>(flag)->Run();
    testsupport::RunEventsFor(std::chrono::milliseconds(20));
    // Shows the thread is still waiting, so the teardown checked below is Shutdown's doing and not
    // a normal finish.
    ASSERT_EQ(framework::RunningThreadCount(), 1);
    framework::Shutdown();
    EXPECT_TRUE(flag->destroyed);
    EXPECT_FALSE(flag->resumed);
    // Undoes the Shutdown above, so that whatever runs after the test body finds the framework
    // initialised.
    framework::Initialise();
}

TEST_F(ThreadTest, ExceptionLeavingAThreadIsReportedNotFatal) {
    std::make_shared<Thrower>()->Run();
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
}

TEST_F(ThreadTest, WaiterWakesOnATimerWhileAnotherThreadKeepsYielding) {
    auto flag = std::make_shared<Flag>();
    auto spinner = std::make_shared<Spinner>();
    spinner->Run();
    std::make_shared<Waiter>(flag)->Run();
    QTimer::singleShot(30, [flag] { flag->set = true; });
    ASSERT_TRUE(WaitFor([&] { return flag->resumed; }));
    int turnsWhenResumed = spinner->turns;
    EXPECT_GT(turnsWhenResumed, 1);
    // The spinner loops until told to stop; without this the running count would not reach 0.
    spinner->stop = true;
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
}

TEST_F(ThreadTest, MessageBoxInAThreadLetsOtherThreadsRun) {
    testsupport::MessageBoxes boxes;
    boxes.Hold(true);
    auto reporter = std::make_shared<Reporter>();
    auto watcher = std::make_shared<Watcher>(reporter, boxes);
    // Only a broken run gets this far: a starved watcher would leave the box up.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&boxes] { boxes.Hold(false); });
    rescue.start(std::chrono::seconds(10));
    reporter->Run();
    watcher->Run();
    ASSERT_TRUE(WaitFor([] { return framework::RunningThreadCount() == 0; }));
    EXPECT_TRUE(reporter->done);
    // A lower bound, since the watcher may get further turns between releasing the box and MsgBox
    // returning.
    EXPECT_GE(watcher->turnsDuringBox, 5);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Level 3 <b>set</b>\rdone"}));
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
}
