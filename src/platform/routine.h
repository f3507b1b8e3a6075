#pragma once
// Timed routines: C++20 coroutines that suspend for seconds of frame time, for one frame, or
// until the end of the frame, and are resumed by the engine's frame loop. A routine belongs to
// the behaviour that started it and ends with it.
#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace survexa {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

private:
    Handle m_handle;
};

namespace detail {
template <WaitKind Kind>
struct WaitAwaitable {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await waitSeconds(0.5): resumes in the first frame at least 0.5 s of frame time later.
inline detail::WaitAwaitable<WaitKind::Seconds> waitSeconds(double seconds) { return {seconds}; }
// co_await nextFrame(): resumes in the routine step of the next frame.
inline detail::WaitAwaitable<WaitKind::NextFrame> nextFrame() { return {}; }
// co_await endOfFrame(): resumes at the end of this frame, after the after-frame steps.
inline detail::WaitAwaitable<WaitKind::EndOfFrame> endOfFrame() { return {}; }

// Names a started routine; stopping an ended routine is a no-op.
struct RoutineHandle {
    long id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace survexa
