/*
 * Runs the customer's moods by turning timed calls into requests to the expressions manager and
 * the audio source. MoodLoop reschedules itself and picks one behaviour per round, while the
 * scene-facing operations can step in between and cancel pending calls. Sounds take two routes:
 * PlayDelayed allows one waiting sound at a time, guarded by playingSound, and
 * PlayWinSoundDialogue plays at once and drops the waiting one. Start must run first, as it
 * fetches the expressions manager the other methods use.
 */
#include "src/hair/mBehaviourManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace salon {

void mBehaviourManager::Start() {
    _expressionManager = gameObject().GetComponent<mExpressionsManager>();
    MoodLoop();
}

void mBehaviourManager::MoodLoop() {
    // Scheduled before acting, so a behaviour that fails on a missing
    // reference does not end the loop.
    Invoke(&mBehaviourManager::MoodLoop, 5.0f, "MoodLoop");
    // Expects 0 to 3, so each behaviour has one chance in four and the default stands for 3.
    switch (engine::Random::Range(0, 4)) {
        case 0:
            StartBlinking();
            break;
        case 1:
            RandomLooking();
            break;
        case 2:
            PlayWinSoundDialogue();
            break;
        default:
            NaughtyBehaviour();
            break;
    }
}

void mBehaviourManager::OnDisable() {
    // Hiding the customer stops the delay sequence; without this the flag
    // would stay set and no delayed sound could ever play again.
    if (!gameObject().activeInHierarchy()) {
        playingSound = false;
        pendingSound_ = {};
    }
}

void mBehaviourManager::StartBlinking() {
    _expressionManager->Blink();
    // When a blink starts again before the last one ended, the older stop would cut the new blink
    // short.
    CancelInvoke(&mBehaviourManager::StopBlinking);
    Invoke(&mBehaviourManager::StopBlinking, engine::Random::Range(0.1f, 0.6f), "StopBlinking");
}

void mBehaviourManager::StopBlinking() { _expressionManager->StopBlinking(); }

void mBehaviourManager::HumanBlinking() {
    // The gap is drawn once per call, so the blinks then repeat at one steady interval, for
    // example 2.5 s, after a first wait of 3 s.
    InvokeRepeating(&mBehaviourManager::StartBlinking, 3.0f, engine::Random::Range(1.5f, 4.0f), "StartBlinking");
}

void mBehaviourManager::StartShowingPain() {
    // Drops all pending calls, including the next MoodLoop, so no new mood follows over the pain.
    CancelInvoke();
    _expressionManager->ShowPain();
}

// Ends only the repeating starts; a pending StopBlinking still runs and closes a blink already
// under way.
void mBehaviourManager::StopGirlBlinkingWhenPain() { CancelInvoke(&mBehaviourManager::StartBlinking); }

void mBehaviourManager::StopGirlPain() {
    CancelInvoke();
    CancelInvoke(&mBehaviourManager::StartBlinking);
    HumanBlinking();
}

void mBehaviourManager::RotatingEyesAndFace() { _expressionManager->LookLeftRightWithAnimation(); }

void mBehaviourManager::NaughtyBehaviour() {
    if (isNaughty) return;
    isNaughty = true;
    // Gives 1 or 2, an even choice between smile and wink. Each branch stops the other expression
    // first, so the two do not mix.
    if (engine::Random::Range(1, 3) == 1) {
        _expressionManager->StopWinking();
        _expressionManager->Smile();
    } else {
        _expressionManager->StopSmiling();
        _expressionManager->Wink();
    }
    PlayDelayed(naughtySound, "naughtySound");
    // The 2 s end well before the next mood is due at 5 s.
    Invoke(&mBehaviourManager::StopNaughty, 2.0f, "StopNaughty");
}

void mBehaviourManager::StopNaughty() {
    isNaughty = false;
    _expressionManager->StopSmiling();
    _expressionManager->StopWinking();
}

void mBehaviourManager::RandomLooking() {
    idleTimer -= engine::Time::deltaTime();
    if (idleTimer >= 0.0f) return;
    idleTimer = 3.0f;
    if (engine::Random::Range(1, 3) == 1) _expressionManager->StopLookLeftRightWithAnimation();
    else _expressionManager->LookLeftRightWithAnimation();
}

void mBehaviourManager::PlayWinSoundDialogue() {
    // A stopped sequence never reaches the line that clears playingSound, so the flag is reset
    // here by hand; otherwise PlayDelayed would refuse every later sound.
    StopSequence(pendingSound_);
    playingSound = false;
    if (engine::AudioClipPtr clip = Pick(enjoySound, "enjoySound")) audioManager->PlayOneShot(clip);
}

void mBehaviourManager::PlaySoundOfHappiness() { PlayDelayed(enjoySound, "enjoySound"); }

void mBehaviourManager::PlayDelayed(const std::vector<engine::AudioClipPtr>& clips, const char* listName) {
    if (playingSound) return;
    engine::AudioClipPtr clip = Pick(clips, listName);
    // Leaving before the sequence starts keeps playingSound false, so an empty list does not block
    // the other list's sounds.
    if (!clip) return;
    pendingSound_ = StartSequence(DelayedSound(std::move(clip)));
}

engine::Sequence mBehaviourManager::DelayedSound(engine::AudioClipPtr clip) {
    playingSound = true;
    co_await engine::Seconds(engine::Random::Range(1.5f, 4.5f));
    // The flag covers only the wait of 1.5 to 4.5 s, not the clip's own length. It is cleared
    // before playing, so trouble with the audio source cannot leave it set.
    playingSound = false;
    pendingSound_ = {};
    audioManager->PlayOneShot(clip);
}

engine::AudioClipPtr mBehaviourManager::Pick(const std::vector<engine::AudioClipPtr>& clips,
                                             const char* listName) const {
    // Must come before the draw below, which has no valid index for an empty list.
    if (clips.empty()) {
        engine::Log::WarningOnce("mBehaviourManager on '" + gameObject().name() + "' has no " + listName +
                                 " clips; the sound is skipped");
        return nullptr;
    }
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace salon
