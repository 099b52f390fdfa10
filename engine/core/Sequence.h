#pragma once
// Timed sequences: multi-step behaviours written as C++20 coroutines that
// wait and resume, advanced once per frame by the engine.
//
//   engine::Sequence Blink() {
//       co_await engine::Seconds(0.1f);      // scaled game time
//       co_await engine::RealSeconds(1.0f);  // real time, ignores the time scale
//       co_await engine::NextFrame();
//       co_await engine::Until([this] { return ready; });
//       co_await OtherSequence();            // runs it to its end first
//   }
//   auto h = StartSequence(Blink());         // runs up to its first wait now

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, Frames, ScaledSeconds, RealSeconds, EndOfFrame, Until, While };

struct SequenceState;

class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<promise_type> parent;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a sequence runs it inside the caller until it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// What a running sequence waits for, filled in by the awaiters below.
struct Wait {
    WaitKind kind = WaitKind::None;
    long long frame = 0;   // frame on which the wait began
    long long frames = 1;  // for Frames
    double until = 0;      // for the second-based waits
    std::function<bool()> condition;
};

// Records the wait on the sequence being suspended.
void SuspendOn(Sequence::Handle h, Wait wait);

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { SuspendOn(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Frames(long long count);
WaitAwaiter Seconds(float seconds);
WaitAwaiter RealSeconds(float seconds);
WaitAwaiter EndOfFrame();
WaitAwaiter UntilCondition(std::function<bool()> condition);
WaitAwaiter WhileCondition(std::function<bool()> condition);

// A condition closure given to Until or While must not own anything with a
// destructor (capture `this`, references or plain values; inside a
// sequence, capture its locals and parameters by reference: they live as
// long as the wait). GCC 12 destroys a closure temporary of a co_await
// operand twice, which would release a captured handle twice.
template <class F>
constexpr void CheckConditionClosure() {
    using C = std::decay_t<F>;
    if constexpr (!std::is_same_v<C, std::function<bool()>>)
        static_assert(std::is_trivially_destructible_v<C>,
                      "capture handles and strings by reference in a sequence's wait condition");
}
template <class F>
WaitAwaiter Until(F&& condition) {
    CheckConditionClosure<F>();
    return UntilCondition(std::function<bool()>(std::forward<F>(condition)));
}
template <class F>
WaitAwaiter While(F&& condition) {
    CheckConditionClosure<F>();
    return WhileCondition(std::function<bool()>(std::forward<F>(condition)));
}

// Identifies a started sequence; stopping through a stale handle does nothing.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
