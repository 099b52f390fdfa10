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
}

void WarningText::ShowWarning(const std::string& message) { ShowWarning(message, 3.0f); }

void WarningText::ShowWarning(const std::string& message, float duration) { StartSequence(Display(message, duration)); }

void WarningText::ShowWarningWithBell(const std::string& message) {
    // The bell is a courtesy; a missing manager or source must not cost the
    // player the message itself.
    engine::AudioSource* source = bellSource ? bellSource() : nullptr;
    if (source && bellClip) source->PlayOneShot(bellClip);
    else engine::Log::Warning("WarningText: no manager audio source for the bell of \"" + message + "\"");
    ShowWarning(message, 3.0f);
}

engine::Sequence WarningText::Display(std::string message, float duration) {
    while (Toasted) co_await engine::NextFrame();
    text->text = message;
    Toasted = true;
    engine::Trace::Emit("toast", engine::JsonObject().Str("text", message).Num("duration", duration));
    tween->PlayForward();
    co_await engine::Seconds(duration);
    tween->PlayReverse();
    Toasted = false;
}

}  // namespace salon
