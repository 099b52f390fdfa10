#pragma once
// A tween that sweeps an image's fill amount, used by rings and bars that
// fill up. An empty fill hides the image so no sliver is drawn.

#include "engine/core/Ref.h"
#include "engine/ui/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace salon {

class TweenImageFill : public engine::Tween {
public:
    float from = 0.0f;
    float to = 1.0f;

    // The driven image's fill amount; 0 and ignored without an image.
    float value();
    void SetValue(float fill);

    // Sets up (or reuses) the fill tween on `target` and plays it from the
    // image's present fill to `targetFillAmount` over `duration`.
    static TweenImageFill* Begin(engine::GameObject& target, float duration, float targetFillAmount);

protected:
    void OnUpdate(float factor, bool isFinished) override;

public:
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;

private:
    // The image beside the tween, looked up on first use.
    engine::Image* cachedImage();
    engine::Ref<engine::Image> image_;
    bool lookedUp_ = false;
};

}  // namespace salon
