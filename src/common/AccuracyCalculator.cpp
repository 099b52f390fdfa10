#include "src/common/AccuracyCalculator.h"

#include "engine/render/BaseRenderer.h"
#include "engine/render/MeshFilter.h"

namespace salon {

int AccuracyCalculator::CalculateTrisCount() const {
    size_t total = 0;
    for (const auto& hair : RemovingHairs) {
        // A piece destroyed with its scene has no triangles left to count.
        const engine::GameObject* obj = hair.get();
        if (!obj) continue;
        // A piece a tool has taken off (switched off itself, as the trimmer
        // and the razor leave what they remove) is gone from the haircut.
        // One hidden with its side of the head, or with a style not chosen,
        // is still there to cut.
        if (!obj->activeSelf()) continue;
        const auto* filter = obj->GetComponent<engine::MeshFilter>();
        if (filter && filter->sharedMesh()) total += filter->sharedMesh()->indexCount();
    }
    return static_cast<int>(total);
}

void AccuracyCalculator::AssignTotalTrisCount() { totalTrisCount = CalculateTrisCount(); }

void AccuracyCalculator::ReducedTrisCount() { totalTrisCount -= 200; }

engine::Sequence AccuracyCalculator::CountAccuracyTriangles() {
    // The owner handle is copied into the sequence: the record itself may be
    // freed with its owner during the wait.
    const engine::Ref<engine::Component> owner = owner_;
    const bool owned = hasOwner_;
    co_await engine::RealSeconds(1.0f);
    if (owned && !owner) co_return;
    currentTrisCount = CalculateTrisCount();
    // A style without triangles cannot be judged; it scores nothing rather
    // than dividing by zero.
    Accuracy = totalTrisCount != 0
                   ? static_cast<float>(totalTrisCount - currentTrisCount) / static_cast<float>(totalTrisCount) * 100.0f
                   : 0.0f;
}

void AccuracyCalculator::CalculateRemovedHairCount() {
    for (const auto& hair : RemovingHairs)
        if (hair && !hair->activeSelf()) ++RemovedHairCount;
}

void AccuracyCalculator::CalculateStylingHairCount() {
    for (const auto& hair : StylingHaris) {
        if (!hair || !hair->activeSelf()) continue;
        const auto* r = hair->GetComponent<engine::BaseRenderer>();
        if (r && r->enabled()) ++StylingHairCount;
    }
}

engine::Sequence AccuracyCalculator::CountAccuracy() {
    const engine::Ref<engine::Component> owner = owner_;
    const bool owned = hasOwner_;
    CalculateRemovedHairCount();
    CalculateStylingHairCount();
    co_await engine::Seconds(1.0f);
    if (owned && !owner) co_return;
    const bool haveRemoving = !RemovingHairs.empty();
    const bool haveStyling = !StylingHaris.empty();
    // Without removing hairs the removing share is taken as earned, the same
    // rule the styling share follows when a style has no styling hairs.
    const float removing = haveRemoving ? TotalRemovingHairWeightage * static_cast<float>(RemovedHairCount) /
                                              static_cast<float>(RemovingHairs.size())
                                        : TotalRemovingHairWeightage;
    const float styling = haveStyling ? TotalStylingHairWeightage * static_cast<float>(StylingHairCount) /
                                            static_cast<float>(StylingHaris.size())
                                      : TotalStylingHairWeightage;
    if (haveRemoving && removing < 5.0f) Accuracy = 0.0f;
    else if (haveStyling && styling < 5.0f) Accuracy = 0.0f;
    else Accuracy = removing + styling;
}

}  // namespace salon
