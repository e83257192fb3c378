#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace framework {

// A step of a cooperative thread that may yield: a lazily started coroutine that
// its caller co_awaits. Control returns to the caller when it ends, and an
// exception inside it comes out of the co_await.
class [[nodiscard]] Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<>
            await_suspend(std::coroutine_handle<promise_type> done) noexcept {
                if (auto next = done.promise().continuation) {
                    return next;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        m_handle.promise().continuation = caller;
        return m_handle;
    }
    void await_resume() const {
        if (m_handle && m_handle.promise().error) {
            std::rethrow_exception(m_handle.promise().error);
        }
    }

    // For the scheduler, which drives the outermost task of a thread.
    std::coroutine_handle<promise_type> Handle() const { return m_handle; }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            // Destroying a suspended frame destroys its locals, among them the
            // Task of any step it was awaiting, so a whole chain goes at once.
            m_handle.destroy();
            m_handle = {};
        }
    }

    std::coroutine_handle<promise_type> m_handle;
};

} // namespace framework
