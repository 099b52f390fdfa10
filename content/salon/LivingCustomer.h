#pragma once
// What a seated customer does besides having hair: looks at the barber
// walking up (and straight ahead at the mirror while being cut), blinks
// now and then, winces and yelps when the razor meets skin that was not
// foamed, and beams with a happy sound when the haircut passes. It also
// tells the foam gate how many of its shaving patches want foam before
// the razor may be taken: half of them. While it is the next to be handed
// in, the play screen's "Wanted" card and the results card show the cut its
// chosen style must leave: where frames are drawn, a picture of its own head
// wearing that cut, taken once as it becomes the next and let go when it
// leaves; else a painting of its face and hair colour. Sits on the customer
// beside its face and mood.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {
class SnapshotCamera;
}  // namespace engine

namespace salon {
class Customer;
class HairStyle;
class LevelManager;
class Triggerr1;
class mBehaviourManager;
class mExpressionsManager;
}  // namespace salon

namespace salon::content {

class LivingCustomer : public engine::Component {
public:
    engine::Ref<Customer> customer;
    engine::Ref<mExpressionsManager> face;
    engine::Ref<mBehaviourManager> mood;
    engine::Ref<engine::Transform> head;
    // The point the head turns to; this component moves it.
    engine::Ref<engine::Transform> gaze;
    // How far from straight ahead the gaze may wander, in metres at 2 m.
    float gazeReach = 0.7f;
    float gazeEase = 2.0f;  // per second
    // Takes the wanted picture: placed before the face, aimed at the head.
    engine::Ref<engine::SnapshotCamera> portrait;
    // The face the wanted picture paints where none is drawn.
    engine::Color skin{0.95f, 0.78f, 0.64f, 1};
    engine::Color eyes{0.15f, 0.12f, 0.12f, 1};
    engine::Color brows{0.2f, 0.14f, 0.1f, 1};

    // A pulled hair: a pained face and a yelp, then back to normal.
    void Wince();
    // A haircut that passed: a smile that stays and a happy sound.
    void Delight();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void StopWincing();
    void ChoseStyle();
    void WatchPatches();
    void WatchHandIn();
    void MoveGaze(float dt);
    void ShowWanted();
    void TakePortrait(HairStyle& style, engine::Color background);
    void LetGoOfWanted();

    bool styleSeen_ = false;
    bool queued_ = false;
    bool delighted_ = false;
    std::vector<engine::Ref<Triggerr1>> patches_;
    std::vector<bool> patchGone_;
    engine::Ref<LevelManager> level_;
    engine::SpritePtr wanted_;
};

}  // namespace salon::content
