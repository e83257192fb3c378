#pragma once

#include <QObject>

#include <coroutine>
#include <list>
#include <memory>
#include <vector>

#include "../Thread.h"

namespace framework {

// Runs the cooperative threads from the GUI event loop. Threads are resumed
// from a posted event, never from inside the dispatcher's own callbacks, so a
// thread may open a modal message box (a nested event loop) like any handler.
class Scheduler : public QObject {
public:
    static Scheduler& Instance();
    static void Create();
    static void Destroy();

    void Start(std::shared_ptr<Thread> thread);
    void Park(std::coroutine_handle<> leaf, YieldAwaiter& awaiter);
    void ResumeReadyNow();
    int Count() const { return static_cast<int>(m_threads.size()); }

    // Ends every thread still suspended, destroying its frames without resuming
    // it, as when the utility quits while a worker waits.
    void TearDown();

private:
    struct Running {
        std::shared_ptr<Thread> thread; // a started thread lives until it ends
        Task body;
    };
    struct Waiter {
        std::coroutine_handle<> leaf;
        YieldAwaiter* awaiter;
        Running* owner;
    };

    Scheduler();
    ~Scheduler() override;

    void OnLoopPass();
    bool IsReady(Waiter& waiter);
    void PostResume();
    void PostResumeIfAnyReady();
    void ResumeOne();
    void Resume(Waiter waiter);
    void Finish(Running* running);

    std::list<Running> m_threads;
    std::vector<Waiter> m_waiters;
    Running* m_current = nullptr;
    bool m_resumePosted = false;
};

} // namespace framework
