#include "Scheduler.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>

#include <stdexcept>

#include "../Application.h"

namespace framework {

namespace {
Scheduler* g_scheduler = nullptr;
}

Scheduler& Scheduler::Instance() {
    if (!g_scheduler) {
        throw std::logic_error("cooperative threads need the framework to be initialised");
    }
    return *g_scheduler;
}

void Scheduler::Create() {
    if (!g_scheduler) {
        g_scheduler = new Scheduler();
    }
}

void Scheduler::Destroy() {
    if (g_scheduler) {
        g_scheduler->TearDown();
        delete g_scheduler;
        g_scheduler = nullptr;
    }
}

Scheduler::Scheduler() {
    auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    // Between two passes of the event loop the dispatcher raises one of these;
    // either is the moment to see whether a waiting thread's condition holds.
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnLoopPass(); });
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { OnLoopPass(); });
}

Scheduler::~Scheduler() = default;

void Scheduler::Start(std::shared_ptr<Thread> thread) {
    Task body = thread->Event_Run();
    auto handle = body.Handle();
    m_threads.push_back(Running{std::move(thread), std::move(body)});
    // The first resumption starts the body; until then it sits at its start like
    // any thread that has yielded, so the starting handler returns first.
    static YieldAwaiter start;
    m_waiters.push_back(Waiter{handle, &start, &m_threads.back()});
    PostResume();
}

void Scheduler::Park(std::coroutine_handle<> leaf, YieldAwaiter& awaiter) {
    if (!m_current) {
        throw std::logic_error("Yield outside a cooperative thread");
    }
    m_waiters.push_back(Waiter{leaf, &awaiter, m_current});
    if (!awaiter.ready) {
        // A plain yield goes on at once: after what is already queued.
        PostResume();
    }
}

bool Scheduler::IsReady(Waiter& waiter) {
    if (!waiter.awaiter->ready) {
        return true;
    }
    try {
        return waiter.awaiter->ready();
    } catch (...) {
        // Let the thread meet the error itself, where it can handle or report it.
        waiter.awaiter->error = std::current_exception();
        return true;
    }
}

void Scheduler::OnLoopPass() {
    if (!m_resumePosted) {
        PostResumeIfAnyReady();
    }
}

void Scheduler::PostResumeIfAnyReady() {
    for (auto& waiter : m_waiters) {
        if (IsReady(waiter)) {
            PostResume();
            return;
        }
    }
}

void Scheduler::PostResume() {
    if (m_resumePosted) {
        return;
    }
    m_resumePosted = true;
    QMetaObject::invokeMethod(
        this, [this] { ResumeOne(); }, Qt::QueuedConnection);
}

void Scheduler::ResumeOne() {
    m_resumePosted = false;
    // One thread per posted event: a thread that opens a modal box runs a nested
    // loop, and the others must still get their turns from inside it.
    for (auto it = m_waiters.begin(); it != m_waiters.end(); ++it) {
        if (IsReady(*it)) {
            Waiter waiter = *it;
            m_waiters.erase(it);
            Resume(waiter);
            break;
        }
    }
    PostResumeIfAnyReady();
}

void Scheduler::Resume(Waiter waiter) {
    Running* outer = m_current;
    m_current = waiter.owner;
    waiter.leaf.resume();
    m_current = outer;
    if (waiter.owner->body.Handle().done()) {
        Finish(waiter.owner);
    }
}

void Scheduler::Finish(Running* running) {
    auto error = running->body.Handle().promise().error;
    for (auto it = m_threads.begin(); it != m_threads.end(); ++it) {
        if (&*it == running) {
            m_threads.erase(it);
            break;
        }
    }
    if (error) {
        ReportUnhandledException(error);
    }
}

void Scheduler::ResumeReadyNow() {
    std::vector<Waiter> ready;
    for (auto it = m_waiters.begin(); it != m_waiters.end();) {
        if (IsReady(*it)) {
            ready.push_back(*it);
            it = m_waiters.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& waiter : ready) {
        Resume(waiter);
    }
}

void Scheduler::TearDown() {
    m_waiters.clear();
    // Destroying the outermost frame destroys every step it was awaiting.
    m_threads.clear();
}

void YieldAwaiter::await_suspend(std::coroutine_handle<> thread) {
    Scheduler::Instance().Park(thread, *this);
}

void Thread::Run() {
    Scheduler::Instance().Start(std::static_pointer_cast<Thread>(shared_from_this()));
}

void YieldToThreads() {
    if (g_scheduler) {
        g_scheduler->ResumeReadyNow();
    }
}

int RunningThreadCount() { return g_scheduler ? g_scheduler->Count() : 0; }

} // namespace framework
