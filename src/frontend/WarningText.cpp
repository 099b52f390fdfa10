/*
 * Runs one sequence per requested message and lets them take turns through the shared Toasted
 * flag. Each request gets its own ticket, so two requests with the same text can still be told
 * apart when one ends.
 */
#include "src/frontend/WarningText.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"

namespace salon {

void WarningText::Start() {
    if (!warning) warning = engine::Ref<WarningText>(this);
}

void WarningText::OnDisable() {
    // Deactivation stops the message on screen mid-way; without this the
    // flag would stay up and every later message would wait forever.
    Toasted = false;
    queued_.clear();
    showing_ = 0;
}

void WarningText::ShowWarning(const std::string& message) { ShowWarning(message, 3.0f); }

void WarningText::ShowWarning(const std::string& message, float duration) {
    const uint64_t ticket = ++lastTicket_;
    queued_.push_back({ticket, {}, message});
    const engine::SequenceHandle display = StartSequence(Display(message, duration, ticket));
    // The entry is found again by ticket, which holds even if the queue changed while the sequence
    // was being started.
    for (Queued& q : queued_)
        if (q.ticket == ticket) q.display = display;
}

void WarningText::Withdraw(const std::string& message) {
    std::erase_if(queued_, [&](Queued& q) {
        if (q.message != message) return false;
        // A stopped display never reaches its own ending, so the slide-out and the release of
        // Toasted are done here when it was the one on screen.
        StopSequence(q.display);
        if (q.ticket == showing_) {
            showing_ = 0;
            tween->PlayReverse();
            Toasted = false;
        }
        return true;
    });
}

void WarningText::Forget(uint64_t ticket) {
    std::erase_if(queued_, [&](const Queued& q) { return q.ticket == ticket; });
    if (showing_ == ticket) showing_ = 0;
}

void WarningText::ShowWarningWithBell(const std::string& message) {
    // The bell is a courtesy; a missing manager or source must not cost the
    // player the message itself.
    engine::AudioSource* source = bellSource ? bellSource() : nullptr;
    if (source && bellClip) source->PlayOneShot(bellClip);
    else engine::Log::Warning("WarningText: no manager audio source for the bell of \"" + message + "\"");
    ShowWarning(message, 3.0f);
}

// The message is taken by value because the sequence outlives the call that started it.
engine::Sequence WarningText::Display(std::string message, float duration, uint64_t ticket) {
    while (Toasted) co_await engine::NextFrame();
    text->text = message;
    // Nothing suspends between the wait above and this line, so two waiting messages cannot both
    // claim the toaster.
    Toasted = true;
    showing_ = ticket;
    engine::Trace::Emit("toast", engine::JsonObject().Str("text", message).Num("duration", duration));
    tween->PlayForward();
    co_await engine::Seconds(duration);
    tween->PlayReverse();
    Toasted = false;
    Forget(ticket);
}

}  // namespace salon
