#pragma once
// The first customer, step by step: the salon's name if none is stored,
// then walk with the joystick to a marker, aim at the apron and pick it up,
// walk to the customer and put it on, walk to the trolley and take the
// silver scissors, walk to the customer again, sit down in barber mode and
// drag the scissors. Each step shows what to do (a line in the dialogue
// bar, an arrow, a hand icon, a caption) and waits for the player to do it;
// the guided objects stay out of reach ("Untagged") until their step.
//
// The walkthrough only moves forward and never times out. It ends after
// its last step, or for good when its object is disabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Transform;
class TweenPosition;
class TweenScale;
}  // namespace engine

namespace salon {

class ControllerConverter;
class CrossHair;
class OffScreenIndicator;
class OnTriggerEnterAction;
class Pickable;
class ShopName;

class FirstTimeUserExperience : public engine::Component {
public:
    // The highlighted points, in order: the first walk, the customer (for
    // the apron), the trolley, the customer (for cutting).
    engine::Ref<OnTriggerEnterAction> actions[4];
    engine::Ref<engine::GameObject> joyStickTapIcon;
    engine::Ref<engine::GameObject> joyStick;
    engine::Ref<engine::GameObject> tapIcon;
    engine::Ref<engine::GameObject> instrumentTapIcon;
    engine::Ref<engine::GameObject> focusImg;  // drawn below the joystick
    engine::Ref<CrossHair> crosshair;
    engine::Ref<Pickable> apron;
    engine::Ref<Pickable> scisor;
    engine::Ref<engine::Transform> apronAdjustingPoint;
    engine::Ref<engine::Transform> rack;
    engine::Ref<ControllerConverter> controllerConverter;
    engine::Ref<engine::TweenScale> pickBtnTween;
    // The switch-to-barber-mode hint: shown and moving only while the
    // player walks to the customer for cutting.
    engine::Ref<engine::TweenScale> changeControlsAnimator;
    engine::Ref<OffScreenIndicator> indicatorMgr;
    engine::Ref<engine::TweenPosition> DialogueBar;
    std::vector<engine::Ref<engine::Transform>> tagChangingObjs;
    engine::Ref<ShopName> shopNameSetting;
    engine::Ref<engine::GameObject> tapToPickTxt;
    engine::Ref<engine::GameObject> tapToDropTxt;

    static constexpr int kLastStep = 15;
    // The step under way (0 to 15); past 15 once the walkthrough is over.
    int step() const { return step_; }

    void Start() override;

private:
    int prevChild = 0;
    int step_ = 0;

    engine::Sequence Walkthrough();
    void Enter(int step, const char* line = nullptr);
    void Show(const engine::Ref<engine::GameObject>& o, bool on, const char* field);
    void ShowPoint(int i, bool on);
    // Removes every indicator first unless `keep`, then points at `target`.
    void PointAt(engine::Transform* target, bool keep = false);
    void RemoveIndicators();
    void PlayPickTween();
    void Hint(bool on);
    bool PointArrived(int i) const;
    bool BarberMode() const;
};

}  // namespace salon
