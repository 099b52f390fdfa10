#pragma once
// The customer's mood: every 5 s it picks a random behaviour (blink, glance
// around, a happy sound, or a naughty smile or wink with a cheeky sound), and
// it offers pain and blinking operations for scene events to call.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/hair/mExpressionsManager.h"

namespace salon {

class mBehaviourManager : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> naughtySound;
    std::vector<engine::AudioClipPtr> enjoySound;
    // Kept for the scene's pain events; nothing here plays them.
    std::vector<engine::AudioClipPtr> painSound;
    engine::Ref<engine::AudioSource> audioManager;
    engine::Ref<mExpressionsManager> _expressionManager;
    bool isNaughty = false;
    float idleTimer = 7.0f;
    bool playingSound = false;

    void HumanBlinking();
    void StartShowingPain();
    void StopGirlBlinkingWhenPain();
    void StopGirlPain();
    void RotatingEyesAndFace();
    void NaughtyBehaviour();
    void StopNaughty();
    void RandomLooking();
    void PlayWinSoundDialogue();
    void PlaySoundOfHappiness();

    void Start() override;
    void OnDisable() override;

private:
    void MoodLoop();
    void StartBlinking();
    void StopBlinking();
    // Starts the one pending delayed sound unless one is pending already.
    void PlayDelayed(const std::vector<engine::AudioClipPtr>& clips, const char* listName);
    engine::Sequence DelayedSound(engine::AudioClipPtr clip);
    // A random clip of the list, or null (logged) when the list is empty.
    engine::AudioClipPtr Pick(const std::vector<engine::AudioClipPtr>& clips, const char* listName) const;

    engine::SequenceHandle pendingSound_;
};

}  // namespace salon
