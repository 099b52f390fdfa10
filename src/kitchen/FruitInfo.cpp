#include "src/kitchen/FruitInfo.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "src/common/Tags.h"
#include "src/frontend/Dialogue.h"
#include "src/interaction/Pickable.h"
#include "src/kitchen/Ingredient.h"
#include "src/kitchen/KitchenTrace.h"

namespace salon {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

void FruitInfo::SliceCounter() {
    const float z = transform().localScale().z;
    if (!(sliceZScale > 0.0f) || !std::isfinite(sliceZScale) || !std::isfinite(z)) {
        engine::Log::Warning("FruitInfo on '" + gameObject().name() + "': a slice thickness of " +
                             std::to_string(sliceZScale) + " cannot be cut; no slices");
        NumOfSlices = 0;
        return;
    }
    // Rounded to the nearest, halves to even; one thickness stays as the stub.
    NumOfSlices = static_cast<int>(std::nearbyint(z / sliceZScale)) - 1;
}

void FruitInfo::GenerateSlice() {
    engine::Engine& e = gameObject().engine();
    if (!ChoppedPieces) {
        GameObject* bunch = e.CreateObject("Chopped " + gameObject().name());
        bunch->transform().SetPosition(transform().position());
        ChoppedPieces = bunch;
    }
    if (NumOfSlices > 0) {
        engine::Transform& at = *sliceTrans;
        GameObject* slice = e.Instantiate(Slice, at.position(), at.rotation());
        if (slice) {
            if (!ChoppedPieces->transform().children().empty()) {
                slice->transform().SetParent(&ChoppedPieces->transform(), true);
            } else {
                // The first slice of a bunch is let fall before the bunch is
                // placed on it, so the bunch lies where the slices lie.
                StartSequence(GatherFirstSlice(slice));
            }
            // It falls for a second, then stays where it lies.
            if (auto* body = slice->GetComponent<engine::Rigidbody>()) e.Destroy(body, 1.0f);
        }
        Vec3 s = transform().localScale();
        s.z -= sliceZScale;
        transform().SetLocalScale(s);
        --NumOfSlices;
        KitchenTrace(KitchenEvent("chop", "slice").Str("food", gameObject().name()).Int("remaining", NumOfSlices));
    }
    if (NumOfSlices == 0) Invoke(&FruitInfo::MakingChoppedBunchPickable, 1.5f, "MakingChoppedBunchPickable");
}

engine::Sequence FruitInfo::GatherFirstSlice(Ref<GameObject> slice) {
    co_await engine::Seconds(1.2f);
    GameObject* s = slice.get();
    GameObject* bunch = ChoppedPieces.get();
    if (!s || !bunch) co_return;
    bunch->transform().SetPosition(s->transform().position());
    s->transform().SetParent(&bunch->transform(), true);
}

void FruitInfo::LastSliceInclusion() {
    if (GameObject* bunch = ChoppedPieces.get()) transform().SetParent(&bunch->transform(), true);
    gameObject().SetTag(Tags::Untagged);
}

void FruitInfo::MakingChoppedBunchPickable() {
    GameObject* bunch = ChoppedPieces.get();
    if (!bunch) {
        engine::Log::Warning("FruitInfo on '" + gameObject().name() + "': no bunch of slices to make pickable");
        return;
    }
    auto* trigger = bunch->AddComponent<engine::BoxCollider>();
    trigger->SetSize({0.2f, 0.2f, 0.2f});
    trigger->SetIsTrigger(true);
    // The solid box stands on the bunch's floor (where its first slice lay)
    // rather than around it, so a dropped bunch lies on its slices instead
    // of floating a box's half-height over the dish, and does not push
    // itself out of the dish as it grows back to size after a drop.
    auto* solid = bunch->AddComponent<engine::BoxCollider>();
    solid->SetSize({0.2f, 0.2f, 0.2f});
    solid->SetCenter({0.0f, 0.1f, 0.0f});
    bunch->SetTag(Tags::Pickable);
    Pickable* p = bunch->AddComponent<Pickable>();
    p->holdAnimationIndex = 2;
    p->holdChildIndex = 12;
    pickable = p;
    auto* ingredient = bunch->AddComponent<Ingredient>();
    ingredient->name = ingredientName;
    ingredient->SetEnabled(false);
    p->OnPicked.Add(engine::bind(ingredient, &Ingredient::DisableMe));
    p->OnPicked.Add(engine::bind(this, &FruitInfo::InvSpawnChoppedObjectInPlayerHand));
    p->OnDropped.Add(engine::bind(ingredient, &Ingredient::EnableMe));
    p->OnDropped.Add(engine::bind(this, &FruitInfo::InvOffChoppedObjectInPlayerHand));
    if (Dialogue* d = Dialogue::DLG.get()) d->UpdateDlg("Place Chopped " + gameObject().name() + " In Plate");
    KitchenTrace(KitchenEvent("chop", "bunch").Str("food", gameObject().name()).Str("bunch", bunch->name()));
}

void FruitInfo::InvSpawnChoppedObjectInPlayerHand() {
    Invoke(&FruitInfo::SpawnChoppedObjectInPlayerHand, 0.2f, "SpawnChoppedObjectInPlayerHand");
}

void FruitInfo::InvOffChoppedObjectInPlayerHand() {
    Invoke(&FruitInfo::OffChoppedObjectInPlayerHand, 0.2f, "OffChoppedObjectInPlayerHand");
}

void FruitInfo::SpawnChoppedObjectInPlayerHand() {
    DecreaseScaleOnPick();
    const bool left = pickable && pickable->LeftGoingToPick;
    if (GameObject* model = (left ? ChoppedObjectInPlayerLeftHand : ChoppedObjectInPlayerRightHand).get())
        model->SetActive(true);
}

void FruitInfo::OffChoppedObjectInPlayerHand() {
    ResetScaleOnPick();
    for (GameObject* model : {ChoppedObjectInPlayerLeftHand.get(), ChoppedObjectInPlayerRightHand.get()})
        if (model) model->SetActive(false);
}

void FruitInfo::DecreaseScaleOnPick() {
    if (GameObject* bunch = ChoppedPieces.get()) bunch->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
}

void FruitInfo::ResetScaleOnPick() {
    if (GameObject* bunch = ChoppedPieces.get()) bunch->transform().SetLocalScale(Vec3::one());
}

}  // namespace salon
