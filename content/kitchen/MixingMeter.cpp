/*
 * Estimates how much of the bowl is mixed by marking sample points on its floor. Awake lays the
 * points out once; each late frame passes the arm positions of running beaters to Sweep, which
 * marks points near them. Marks are never cleared, so the share only rises, and it is handed on
 * when it changes.
 */
#include "content/kitchen/MixingMeter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/kitchen/Beater.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/MixingProcess.h"

namespace salon::content {

using engine::Vec2;
using engine::Vec3;

void MixingMeter::Awake() {
    // Rings of columns whose count grows with the ring, so each column
    // stands for about the same share of the floor.
    columns_.clear();
    columns_.push_back({0, 0});
    for (int ring = 1; ring <= rings; ++ring) {
        const float r = radius * static_cast<float>(ring) / static_cast<float>(rings);
        const int around = 6 * ring;
        // Ring n has 6n columns, so five rings and the centre make 1 + 6 * 15 = 91. Odd rings are
        // turned by half a step, so columns don't line up in spokes.
        for (int k = 0; k < around; ++k) {
            const float a = 6.2831853f * (static_cast<float>(k) + 0.5f * static_cast<float>(ring % 2)) / around;
            columns_.push_back({r * std::cos(a), r * std::sin(a)});
        }
    }
    swept_.assign(columns_.size(), false);
}

void MixingMeter::Sweep(const Vec3& whisk) {
    // Only the position is subtracted, so the bowl is measured along world axes whatever its
    // rotation.
    const Vec3 local = whisk - transform().position();
    if (local.y < -0.05f || local.y > depth) return;
    // No column lies farther out than the radius, so beyond radius + reach (0.17 by default) none
    // can be touched.
    if (std::sqrt(local.x * local.x + local.z * local.z) > radius + reach) return;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (swept_[i]) continue;
        if (Vec2::Distance(columns_[i], {local.x, local.z}) <= reach) {
            swept_[i] = true;
            ++sweptCount_;
        }
    }
}

void MixingMeter::LateUpdate() {
    const int before = sweptCount_;
    for (const auto& ref : beaters) {
        const Beater* b = ref.get();
        if (!b || !b->BeaterRunning) continue;
        for (const auto* c : {b->leftArmCollider.get(), b->rightArmCollider.get()})
            if (c && c->enabled()) Sweep(c->transform().position());
    }
    if (sweptCount_ == before || columns_.empty()) return;
    share_ = static_cast<float>(sweptCount_) / static_cast<float>(columns_.size());
    if (MixingProcess* l = look.get()) l->MixingVisualEffect(share_);
    // The trace goes out once per new tenth: a share of 0.75 reports as 7, and a jump over several
    // tenths makes one report.
    const int tenths = static_cast<int>(share_ * 10.0f);
    if (tenths > reportedTenths_) {
        reportedTenths_ = tenths;
        KitchenTrace(KitchenEvent("mix", "share").Str("bowl", gameObject().name()).Num("share", share_));
    }
}

}  // namespace salon::content
