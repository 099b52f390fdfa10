#pragma once
// The toaster: a one-line message slides in, stays a while and slides out.
// Messages queue behind one another and are shown in the order asked for.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
class Text;
class TweenPosition;
}  // namespace engine

namespace salon {

class WarningText : public engine::Component {
public:
    static inline engine::Ref<WarningText> warning;
    // Where the bell rings: the gameplay manager's audio source, or null
    // while there is no manager. The manager installs this when it wakes;
    // the toaster itself knows nothing of gameplay.
    static inline engine::AudioSource* (*bellSource)() = nullptr;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::TweenPosition> tween;
    bool Toasted = false;
    engine::AudioClipPtr bellClip;

    void ShowWarning(const std::string& message);
    void ShowWarning(const std::string& message, float duration);
    void ShowWarningWithBell(const std::string& message);
    // Takes back a message that no longer holds (a "Time Up" once the
    // customer is handed in): copies still waiting are dropped, and one on
    // screen slides out now. Other messages keep their places.
    void Withdraw(const std::string& message);

    void Start() override;
    void OnDisable() override;

private:
    struct Queued {
        uint64_t ticket = 0;
        engine::SequenceHandle display;
        std::string message;
    };
    engine::Sequence Display(std::string message, float duration, uint64_t ticket);
    void Forget(uint64_t ticket);

    std::vector<Queued> queued_;  // asked for and not yet gone, in order
    uint64_t lastTicket_ = 0;
    uint64_t showing_ = 0;  // the ticket on screen, 0 for none
};

}  // namespace salon
