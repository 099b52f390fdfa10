#pragma once
// The scene's full-screen fader. It builds its own top-most canvas, fades a
// black image over everything and back, and tells the rest of the game when
// the screen is fully covered (OnFadedIn) and clear again (OnFadedOut).
//
// Speeds are per-frame alpha steps (speed x 0.01 each rendered frame), not
// durations, so a fade takes the same number of frames at any frame rate.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Texture.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
class GameObject;
}  // namespace engine

namespace salon {

class Fade : public engine::Component {
public:
    // What the two events call: no arguments, no result.
    using Action = std::function<void()>;

    static inline engine::Ref<Fade> Do;
    // Static: they outlive every scene, and so do their subscribers.
    static inline engine::EventList<> OnFadedIn;
    static inline engine::EventList<> OnFadedOut;

private:
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Canvas> tempCanvas;
    engine::Ref<engine::CanvasScaler> tempScaler;
    engine::Ref<engine::GameObject> FadingImg;

public:
    engine::Ref<engine::Image> fImg;
    engine::SpritePtr effect1;

    void FadeIn(float speed);
    void FadeOut(float speed);
    void FadeOutWithEffect1(float time);

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildCanvas();
    void StopFading();
    void DestroyFadingImage();
    void DestroyImage(const engine::Ref<engine::GameObject>& image);
    void FinishOut();
    engine::Sequence In(float speed);
    engine::Sequence Out(float speed);
    engine::Sequence Wipe(float time);

    engine::SequenceHandle fading_;
};

}  // namespace salon
