#include "src/kitchen/EggBreak.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/interaction/CrossHair.h"
#include "src/kitchen/EggBrokenShellReplace.h"
#include "src/kitchen/KitchenHands.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

EggBrokenShellReplace* EggBreak::HeldEgg(bool left) const {
    return HeldWith<EggBrokenShellReplace>(myController.get(), left);
}

void EggBreak::BreakEgg() {
    EggBrokenShellReplace* right = HeldEgg(false);
    EggBrokenShellReplace* left = HeldEgg(true);
    bool rightGo = false, leftGo = false;
    if (right) {
        rightGo = !right->broken;
        // With an egg in each hand one press cracks both; the left egg is
        // sent even when it is already broken.
        leftGo = left != nullptr;
    } else if (left && !left->broken) {
        leftGo = true;
    }
    if (rightGo) anim->SetTrigger("R_BreakEgg");
    if (leftGo) anim->SetTrigger("L_BreakEgg");
    if (rightGo) KitchenTrace(KitchenEvent("egg", "start").Str("hand", "right"));
    if (leftGo) KitchenTrace(KitchenEvent("egg", "start").Str("hand", "left"));
}

void EggBreak::RightHandEggBreaking() { StartSequence(Reach(false)); }

void EggBreak::LeftHandEggBreaking() { StartSequence(Reach(true)); }

engine::Sequence EggBreak::Reach(bool left) {
    CrossHair& aim = *(left ? leftCrossHair : rightCrossHair);
    ChefController& c = *myController;
    (left ? c.lPos : c.rPos) = aim.getHit().point + engine::Vec3::up() * 0.1f;
    if (left) LeftHandPositionIK(1.0f, 3.0f);
    else RightHandPositionIK(1.0f, 3.0f);
    // Until the egg in this hand is broken. A hand that lets go of its egg
    // before the crack comes back too, rather than staying out for good.
    co_await engine::Until([this, &left] {
        const EggBrokenShellReplace* egg = HeldEgg(left);
        return !egg || egg->broken;
    });
    if (left) LeftHandPositionIK(0.0f, 3.0f);
    else RightHandPositionIK(0.0f, 3.0f);
    KitchenTrace(KitchenEvent("egg", "end").Str("hand", HandName(left)));
}

void EggBreak::GenerateYolkFromRightHand() { GenerateYolk(false); }

void EggBreak::GenerateYolkFromLeftHand() { GenerateYolk(true); }

void EggBreak::GenerateYolk(bool left) {
    EggBrokenShellReplace* egg = HeldEgg(left);
    if (!egg) {
        engine::Log::Warning(std::string("EggBreak: the ") + HandName(left) +
                             " hand's crack came with no egg in that hand; no yolk");
        return;
    }
    engine::Instantiate(YolkTemplate, egg->transform().position(), engine::Quat::identity());
    egg->Replace();
    KitchenTrace(KitchenEvent("egg", "yolk").Str("hand", HandName(left)).Str("egg", egg->gameObject().name()));
}

}  // namespace salon
