// What a cooperative thread costs while it waits, and how soon it goes on once
// the event it waits for has been handled.

#include <framework/Application.h>
#include <framework/Thread.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "BenchUtil.h"

namespace {

// Links the timer handlers in main to the waiting coroutine. A handler sets signalled and the
// coroutine clears it, so a signal raised before the previous one was taken merges with it and the
// two give one sample.
struct Shared {
    bool signalled = false;
    bool stop = false;
    bench::Clock::time_point signalledAt;
    std::vector<double> latenciesMs;
};

class WaitingThread : public framework::Thread {
public:
    explicit WaitingThread(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

protected:
    framework::Task Event_Run() override {
        auto shared = m_shared;
        while (!shared->stop) {
            // Tests stop as well, since no signal follows the last round and the wait would
            // otherwise never end. The lambda holds its own shared_ptr, which keeps the flags
            // alive for the wait.
            co_await framework::YieldUntil([shared] { return shared->signalled || shared->stop; });
            if (shared->signalled) {
                shared->latenciesMs.push_back(
                    bench::Milliseconds(bench::Clock::now() - shared->signalledAt));
                // Cleared before the next wait; left true, the condition would hold at once and
                // the same signal would be timed again.
                shared->signalled = false;
            }
        }
    }

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace

int main(int argc, char** argv) {
    int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 10;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 500;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    framework::Initialise();

    auto shared = std::make_shared<Shared>();
    std::make_shared<WaitingThread>(shared)->Run();

    // 1. Waiting for something that never comes.
    double cpuBefore = bench::CpuSeconds();
    auto wallBefore = bench::Clock::now();
    QTimer::singleShot(idleSeconds * 1000, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    double wall = std::chrono::duration<double>(bench::Clock::now() - wallBefore).count();
    // Nothing sets signalled in this phase, so the share is what waiting alone costs: 0.05 s of
    // CPU over 10 s gives 0.5.
    double share = (bench::CpuSeconds() - cpuBefore) / wall * 100.0;

    // 2. An event makes the condition true; the thread goes on after how long?
    std::mt19937 random(7);
    int remaining = rounds;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        shared->signalled = true;
        shared->signalledAt = bench::Clock::now();
        if (--remaining == 0) {
            // Keeps the loop running 20 ms more, so that the coroutine can record the last signal
            // before the loop ends.
            QTimer::singleShot(20, [&] {
                shared->stop = true;
                QCoreApplication::exit(0);
            });
        } else {
            // Waits 1 to 5 ms: a draw of 7 gives 7 % 5 + 1 = 3. Arming the timer here keeps the
            // rounds from overlapping.
            timer.start(int(random() % 5) + 1);
        }
    });
    timer.start(1);
    QApplication::exec();
    auto pickup = bench::Summarise(shared->latenciesMs);

    char value[128];
    std::snprintf(value, sizeof value, "%.3f %% of a core over %.1f s", share, wall);
    bench::Row("thread waiting on a silent event", value, "<= 1 %", share <= 1.0);
    std::snprintf(value, sizeof value, "median %.3f ms, p99 %.3f ms (n=%zu)", pickup.median,
                  pickup.p99, shared->latenciesMs.size());
    bench::Row("thread going on after its event", value, "<= 1 ms", pickup.median <= 1.0);
    framework::Shutdown();
    return 0;
}
