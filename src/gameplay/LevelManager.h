#pragma once
// One level of the salon: it fades the scene in, shows the first-time
// tap-to-start overlay, starts the clock and brings its customers into free
// chairs one after another. Each hand-in is judged against the level's
// minimum accuracy, always for the customer who arrived first; a served
// customer leaves 15 s later and frees the chair.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
class PlayableDirector;
}  // namespace engine

namespace salon {

class ControllerConversionTrigger;
class Customer;
class FirstTimeUserExperience;
class IndicatorControl;
class Pickable;

class LevelManager : public engine::Component {
public:
    engine::SpritePtr TaskStyle;
    std::vector<engine::Ref<engine::PlayableDirector>> CutScenes;

private:
    int CutSceneInd = 0;

public:
    engine::Ref<engine::GameObject> ApronAdjustingPoint;
    float MinimumAccuracy = 0.0f;
    float TimeOfLevel = 0.0f;
    float OptimalTime = 0.0f;
    engine::Ref<engine::GameObject> particles;
    engine::Ref<IndicatorControl> indicatorControl;
    // The first-time walkthrough this level carries, if any: turned on, with
    // its indicator overlay, once the tap-to-start overlay is gone.
    engine::Ref<FirstTimeUserExperience> firstTimeGuide;
    engine::Ref<Pickable> scissor;

private:
    bool Processing = true;

public:
    engine::Ref<engine::GameObject> finalHairStyle;
    engine::MaterialPtr hairParticleMaterial;
    engine::Color hairParticleMatichingColor = engine::Color::white();
    // Customer templates; each arrival copies one of them at random.
    std::vector<engine::Template> customers;
    std::vector<engine::Ref<ControllerConversionTrigger>> sittingPositions;
    int totalCustomers = 1;
    int dealtNumCustomers = 0;
    int curSittingIndex = -1;
    // Seated and not yet served, oldest first: the first is judged next.
    std::vector<engine::Ref<Customer>> waitingCustomers;

private:
    bool thisCustomerWaited = false;

public:
    float customerTime = 150.0f;

private:
    std::string imageName;

public:
    // The opening fade's handler: the screen is covered, the player appears.
    void CutSceneCompleted();
    // A free chair other than the latest arrival's; -1 when no chair is free.
    int getUniqueSittingIndex();
    engine::Sequence CustomerCompleteChecking();
    engine::Sequence WorkDoneWithCustomer(engine::Ref<Customer> doneCustomer, float invokeDelay);
    engine::Sequence TakeScreenshot();
    engine::Sequence LoadScreenShot();

    // Whether the level can seat its customers with the chairs it has:
    // after the first level a new customer never takes the chair of the one
    // before, so several customers need a second chair.
    static bool CanSeat(int levelNum, int customerCount, int chairCount);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence LevelProcessing();
    engine::Sequence WatchApron(engine::Ref<Pickable> apron);
    engine::Sequence ReportArrival(engine::Ref<Customer> customer, int chair);
    void PlayRandomCutScene();
    engine::Sequence PartiallyGuid();
    bool AnyChairFree() const;
    void PlaceCustomer();
};

}  // namespace salon
