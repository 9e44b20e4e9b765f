#pragma once
// Resumable routines on C++20 coroutines. A routine is started by a component and owned by it; it
// waits game seconds, the next frame, the end of the frame, a condition, an asynchronous operation or
// another routine, and is resumed by the world at the point of the frame order where that wait ends.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

struct RoutineState {
    bool done = false;
    bool stopped = false;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;                 // game time, for Seconds
        std::function<bool()> condition;     // for Until
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine starts it on the same component and waits until it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    Handle h_;
};

// What StartCoroutine returns: tells whether the routine is still running and lets it be stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->done && !state_->stopped; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass in which the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = condition;
    }
    void await_resume() const noexcept {}
};

// Any operation with IsDone() can be awaited, such as an HTTP request or a navigation build.
template <class Op> WaitUntil WaitFor(std::shared_ptr<Op> op) {
    return WaitUntil{[op] { return !op || op->IsDone(); }};
}

} // namespace engine
