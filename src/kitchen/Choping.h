#pragma once
// Chopping food held in the left hand with a knife in the right. The chop
// button turns the player to the board, locks both hands onto fixed points
// there and detaches the arms from the camera rig; each press of the slice
// button cuts one slice. When none is left the stub drops from the left
// hand into the bunch, and the bunch becomes one pickable ingredient.
//
// The component sits on the arms object beside the hands controller. It
// also owns the switch between the walking hierarchy (cameras below the
// arms) and the board hierarchy (cameras on the arms' old parent, the arms
// left standing in the world), which saucing at the board uses too.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
class GameObject;
class TweenPosition;
class TweenRotation;
}  // namespace engine

namespace salon {

class ChefController;
class FirstPersonController;
class FruitInfo;

class Choping : public engine::Component {
public:
    bool chopping = false;
    engine::Ref<engine::Transform> leftHandPoint;
    engine::Ref<engine::Transform> rightHandPoint;
    engine::Ref<engine::GameObject> choppingBtn;
    engine::Ref<engine::GameObject> endBtn;
    engine::Ref<engine::GameObject> SliceBtn;
    std::vector<engine::Ref<engine::GameObject>> OnChopControlsOff;
    engine::Ref<engine::GameObject> leftCrossHair;
    engine::Ref<engine::GameObject> rightCrossHair;
    engine::Ref<engine::GameObject> EndActionBtnLevel1;
    engine::Ref<engine::GameObject> EndActionBtnLevel5;
    engine::Ref<engine::TweenPosition> slicePositionCont;
    engine::Ref<engine::TweenRotation> sliceRotationCont;
    std::vector<engine::Ref<engine::Transform>> Cameras;
    engine::Ref<engine::Transform> OrgParent;
    engine::Ref<FirstPersonController> fpsController;
    engine::Ref<ChefController> myController;
    engine::Ref<engine::Animator> anim;
    engine::Ref<FruitInfo> curFruit;
    engine::Ref<engine::AudioSource> source;
    engine::AudioClipPtr peelingClip;
    // Blends started by chopping: right position, left position, right
    // rotation, left rotation.
    engine::SequenceHandle one;
    engine::SequenceHandle two;
    engine::SequenceHandle three;
    engine::SequenceHandle four;
    engine::Vec3 cam1Pos;
    engine::Vec3 cam2Pos;
    engine::Vec3 armPos;

    void StartChopingCall();
    void Slice();
    void EndChoping();
    void SetChoppingHierarchy();
    void SetOrignalHierarchy();
    void DropInHandSlice();
    void ResetPos();

    void Awake() override;

private:
    engine::Sequence StartSequenceOfChopping();
    engine::Sequence Follow();
    engine::Sequence Cut();
    engine::Sequence WatchRemainingSlices();
    void NullifyIK();
    void ShowPointers(bool shown);
    int slicesCut_ = 0;
};

}  // namespace salon
