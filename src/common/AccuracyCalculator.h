#pragma once
// How well a haircut matches its target style. The record lives inside the
// hairstyle; the level script asks it for the triangle accuracy when the
// customer is handed in, and the progress display reads the same measure.
//
// The triangle measure is the number of triangle indices the removing hairs
// had when the customer arrived, less what the haircut took of them. A cut
// splits the triangles it crosses into smaller ones; those count as the share
// of the triangle they came from that is left, not as whole triangles, so
// trimming a tip always lowers the measure (the new faces of a cut count for
// nothing). A piece a tool takes off whole (the trimmer's tufts, the razor's
// patches) switches itself off and counts for nothing. Pieces hidden only
// because their side of the head or their style is not shown count in full.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Mesh;
}

namespace salon {

class AccuracyCalculator {
public:
    float TotalRemovingHairWeightage = 0.0f;
    float TotalStylingHairWeightage = 0.0f;
    float Accuracy = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> RemovingHairs;
    std::vector<engine::Ref<engine::GameObject>> StylingHaris;
    int RemovedHairCount = 0;
    int StylingHairCount = 0;
    int totalTrisCount = 0;
    int currentTrisCount = 0;

    void AssignTotalTrisCount();
    int CalculateTrisCount() const;
    void ReducedTrisCount();
    // Timed sequences; run them on the component that owns the wait.
    engine::Sequence CountAccuracyTriangles();
    engine::Sequence CountAccuracy();
    void CalculateRemovedHairCount();
    void CalculateStylingHairCount();

    // The component the record lives in. A judgement still waiting when its
    // owner is destroyed then ends quietly instead of writing into freed
    // memory.
    void SetOwner(engine::Component* owner) {
        owner_ = owner;
        hasOwner_ = owner != nullptr;
    }

private:
    // Each removing hair as it arrived (in RemovingHairs order, from the last
    // AssignTotalTrisCount), and what was left of it when it was last looked
    // at with another mesh.
    struct Piece {
        const engine::GameObject* object = nullptr;
        std::shared_ptr<const engine::Mesh> grown;
        uint64_t grownVersion = 0;
        std::weak_ptr<const engine::Mesh> seen;
        uint64_t seenVersion = 0;
        double left = 0;
    };
    mutable std::vector<Piece> pieces_;

    engine::Ref<engine::Component> owner_;
    bool hasOwner_ = false;
};

}  // namespace salon
