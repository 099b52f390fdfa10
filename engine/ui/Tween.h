#pragma once
// Tweens: a factor runs from 0 to 1 over `duration` (after `delay`),
// forward or in reverse, and each step drives a property through a virtual
// hook. They run on real time by default, so they play while the game is
// stopped at time scale 0.
//
// Subclasses override OnTweenUpdate(factor) (or OnUpdate(factor,
// isFinished) to see the last step), and SetStartToCurrentValue() /
// SetEndToCurrentValue() to capture the driven property.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace engine {

class Tween : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };

    float duration = 1.0f;
    float delay = 0.0f;
    Style style = Style::Once;
    Method method = Method::Linear;
    bool ignoreTimeScale = true;  // real time
    bool playOnStart = false;
    EventList<> onFinished;  // once per completed Once play

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Puts the driven property at the start of the current direction (the
    // beginning when playing forward, the end in reverse) and stops.
    void ResetToBeginning();
    // Stops where it is.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    bool forward() const { return forward_; }
    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float f);
    // Applies a factor now (eased), as a step would.
    void Sample(float factor, bool isFinished);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    void Start() override;
    void Update() override;

    static float Ease(Method m, float t);

    // Gets or adds a tween of type T on obj, sets its duration and plays it
    // forward from the beginning.
    template <class T>
    static T* Begin(GameObject& obj, float duration);

protected:
    virtual void OnUpdate(float factor, bool isFinished);
    virtual void OnTweenUpdate(float /*factor*/) {}

private:
    void Advance(float dt);
    float factor_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool forward_ = true;
    bool playing_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Tween::Begin(GameObject& obj, float duration) {
    T* t = obj.GetComponent<T>();
    if (!t) t = obj.AddComponent<T>();
    Tween* base = t;
    base->duration = duration;
    base->forward_ = true;
    base->factor_ = 0.0f;
    base->SetEnabled(true);
    base->Play(true);
    return t;
}
