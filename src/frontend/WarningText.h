#pragma once
// The toaster: a one-line message slides in, stays a while and slides out.
// Messages queue behind one another and are shown in the order asked for.

#include <string>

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

    void Start() override;
    void OnDisable() override;

private:
    engine::Sequence Display(std::string message, float duration);
};

}  // namespace salon
