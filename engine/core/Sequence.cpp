/*
 * Links sequence coroutines into a chain and records what the chain waits for. Awaiting a nested
 * sequence gives it the caller's handle and shared record, then jumps into it. A wait stores the
 * suspended handle and its terms in that record, and the end of a nested sequence jumps back to
 * its parent.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Engine.h"
#include "engine/core/SequenceState.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested sequence hands control back to the sequence that awaited it,
    // unless the chain failed: then the engine ends the whole chain.
    if (p.parent && !(p.state && p.state->failed)) return p.parent;
    // With no parent to continue, control returns to whoever called resume().
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    if (!state) return;
    // Keeps the final awaiter from resuming the parent, which would run on as if the nested
    // sequence had succeeded.
    state->failed = true;
    try {
        // Rethrown only to learn its type; it goes no further than this function.
        throw;
    } catch (const std::exception& e) {
        state->error = e.what();
    } catch (...) {
        state->error = "unknown error";
    }
}

std::coroutine_handle<> Sequence::await_suspend(Handle caller) noexcept {
    h_.promise().parent = caller;
    h_.promise().state = caller.promise().state;
    return h_;
}

void SuspendOn(Sequence::Handle h, Wait wait) {
    SequenceState* s = h.promise().state;
    if (!s) return;
    Engine& e = Engine::current();
    wait.frame = e.frameCount();
    // Turns a duration into a deadline: Seconds(0.5f) begun at time 10 is due at 10.5.
    if (wait.kind == WaitKind::ScaledSeconds) wait.until += e.time();
    if (wait.kind == WaitKind::RealSeconds) wait.until += e.unscaledTime();
    s->current = h;
    s->wait = std::move(wait);
}

WaitAwaiter NextFrame() { return {Wait{WaitKind::Frames, 0, 1, 0, {}}}; }
WaitAwaiter Frames(long long count) { return {Wait{WaitKind::Frames, 0, count < 1 ? 1 : count, 0, {}}}; }
WaitAwaiter Seconds(float seconds) { return {Wait{WaitKind::ScaledSeconds, 0, 1, seconds, {}}}; }
WaitAwaiter RealSeconds(float seconds) { return {Wait{WaitKind::RealSeconds, 0, 1, seconds, {}}}; }
WaitAwaiter EndOfFrame() { return {Wait{WaitKind::EndOfFrame, 0, 1, 0, {}}}; }
WaitAwaiter UntilCondition(std::function<bool()> c) { return {Wait{WaitKind::Until, 0, 1, 0, std::move(c)}}; }
WaitAwaiter WhileCondition(std::function<bool()> c) { return {Wait{WaitKind::While, 0, 1, 0, std::move(c)}}; }

}  // namespace engine
