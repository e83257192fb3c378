#pragma once

// Cooperative threads.
//
// Design: a thread is a C++20 coroutine (its Event_Run returns a Task) driven by
// the GUI event loop, so it runs on the GUI thread, one at a time with the
// handlers, and touches windows and controls without locks. We chose stackless
// coroutines over switched stacks because they need no platform context
// switching, work unchanged under AddressSanitizer, and make every point where
// a thread can give way visible as a co_await.
//
// A thread gives way with co_await Yield() or co_await YieldUntil(condition).
// Both let the event loop handle everything pending (input, serial
// notifications, repaints) first. Yield() then goes on at once. YieldUntil()
// is the wait loop "yield, test, repeat" with the test run by the scheduler
// after each pass of the event loop instead of by waking the thread: while the
// condition stays false the process sleeps in the event loop and costs no CPU,
// and once an event has made it true the thread goes on within that pass.

#include <functional>
#include <memory>

#include "Object.h"
#include "Task.h"

namespace framework {

class Thread : public Object {
public:
    // Starts Event_Run as a new cooperative thread; it begins once the caller
    // has given way and runs to its end though nothing refers to it.
    void Run();

protected:
    virtual Task Event_Run() = 0;

private:
    friend class Scheduler;
};

struct YieldAwaiter {
    std::function<bool()> ready; // empty: go on after one pass of the event loop
    std::exception_ptr error;    // a condition that threw, rethrown in the thread
    bool testFirst = false;      // go on without yielding if the condition holds already

    bool await_ready() const { return testFirst && ready && ready(); }
    void await_suspend(std::coroutine_handle<> thread);
    void await_resume() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

inline YieldAwaiter Yield() { return {}; }
inline YieldAwaiter YieldUntil(std::function<bool()> ready) { return {std::move(ready), {}}; }
// Waits for a condition without first giving way, for waits that are often over
// before they begin (output that has already left).
inline YieldAwaiter WaitUntil(std::function<bool()> ready) { return {std::move(ready), {}, true}; }

// For code on the main thread that yields to the cooperative threads: runs the
// threads that are ready to go on now, each until it next gives way.
void YieldToThreads();

// The number of cooperative threads started and not yet ended.
int RunningThreadCount();

} // namespace framework
