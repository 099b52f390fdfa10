#pragma once
// On every food that can be chopped (the food is also a Pickable). Each cut
// spawns a ready-made slice at the marker and shortens the food along its
// local z by one slice thickness; the slices gather in a bunch that becomes
// one pickable ingredient after the last cut.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class Pickable;

class FruitInfo : public engine::Component {
public:
    int NumOfSlices = 0;
    engine::Template Slice;  // one slice, with a physics body
    engine::Ref<engine::Transform> sliceTrans;
    float sliceZScale = 0.1f;
    std::string ingredientName;
    engine::Ref<engine::GameObject> ChoppedPieces;
    engine::Ref<engine::Transform> myKnifeIkPoint;
    engine::Ref<engine::GameObject> ChoppedObjectInPlayerLeftHand;
    engine::Ref<engine::GameObject> ChoppedObjectInPlayerRightHand;
    engine::Ref<Pickable> pickable;

    void SliceCounter();
    void GenerateSlice();
    void LastSliceInclusion();
    void MakingChoppedBunchPickable();
    void InvSpawnChoppedObjectInPlayerHand();
    void InvOffChoppedObjectInPlayerHand();
    void SpawnChoppedObjectInPlayerHand();
    void OffChoppedObjectInPlayerHand();
    void DecreaseScaleOnPick();
    void ResetScaleOnPick();

private:
    engine::Sequence GatherFirstSlice(engine::Ref<engine::GameObject> slice);
};

}  // namespace salon
