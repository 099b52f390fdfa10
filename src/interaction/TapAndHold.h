#pragma once
// Hold to pick: while enabled, a ring fills as long as a finger stays on the
// screen; lifting every finger abandons it, and a full ring presses the
// pointer's pick button. A completed hold always drives the right hand.
//
// The fill tween's finish is bound to TweenFillImageComplete here at the
// first frame; scenes do not bind it again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace salon {

class CrossHair;
class TweenImageFill;

class TapAndHold : public engine::Component {
public:
    engine::Ref<CrossHair> crossHair;
    engine::Ref<TweenImageFill> tweenImageFill;
    engine::Ref<engine::Image> image;

    void SetCrossHair(CrossHair* pointer);
    bool IsProgressCompleted() const { return filled; }
    void SetProgressCompleted(bool value) { filled = value; }
    void TweenFillImageComplete();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    TweenImageFill* Fill();
    bool filled = false;
    bool bound_ = false;
};

}  // namespace salon
