#pragma once
// How much of a bowl's mixture the beater has mixed: the share of the
// bowl's volume the spinning whisks have swept through. The bowl is sampled
// as columns over its floor; a column counts as mixed once a running
// whisk inside the bowl has come within `reach` of it. The share drives the
// mixture's look.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace salon {
class Beater;
class MixingProcess;
}  // namespace salon

namespace salon::content {

class MixingMeter : public engine::Component {
public:
    std::vector<engine::Ref<Beater>> beaters;
    engine::Ref<MixingProcess> look;
    float radius = 0.12f;  // of the bowl's floor, about this object's position
    float depth = 0.2f;    // how far above the floor a whisk still counts as in the bowl
    float reach = 0.05f;   // how far a spinning whisk stirs around itself
    int rings = 5;         // columns are laid out on rings around the centre

    float share() const { return share_; }

    void Awake() override;
    void LateUpdate() override;

private:
    void Sweep(const engine::Vec3& whisk);
    std::vector<engine::Vec2> columns_;
    std::vector<bool> swept_;
    int sweptCount_ = 0;
    float share_ = 0.0f;
    int reportedTenths_ = 0;
};

}  // namespace salon::content
