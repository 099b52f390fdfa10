#include "content/GamePlayScene.h"

#include "content/ads/HouseAds.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "content/PadControls.h"
#include "content/ScreenPlayer.h"
#include "content/audio/GameAudio.h"
#include "content/salon/SalonRoom.h"
#include "content/salon/SalonSign.h"
#include "content/screen/GuideScreen.h"
#include "content/screen/SalonNameScreen.h"
#include "content/screen/GameScreen.h"
#include "content/screen/Sprites.h"
#include "content/screen/Widgets.h"
#include "engine/anim/Rotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "src/frontend/RemoveAppOpen.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "src/frontend/CoinUpdate.h"
#include "src/frontend/ObjectiveTextPrint.h"
#include "src/frontend/Shop.h"
#include "src/frontend/ShopName.h"
#include "src/frontend/SaveWarning.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/FirstTimeUserExperience.h"
#include "src/gameplay/IndicatorControl.h"
#include "src/gameplay/OnTriggerEnterAction.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"
#include "content/hair/BarberStage.h"
#include "content/hair/HairStyleGenerator.h"
#include "content/hair/HeadMesh.h"
#include "content/salon/AfterTheGuide.h"
#include "content/salon/BarberCameraGuard.h"
#include "content/salon/CapeSurface.h"
#include "content/salon/BarberView.h"
#include "content/salon/CustomerFigure.h"
#include "content/salon/FallingHair.h"
#include "content/salon/HoldToPick.h"
#include "content/salon/LivingCustomer.h"
#include "content/sounds/HairSounds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "src/frontend/Tutorial.h"
#include "src/frontend/TweenImageFill.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/Instrument.h"
#include "src/hair/DifferentCloths.h"
#include "src/hair/FoamBrush.h"
#include "src/hair/FoamChecker.h"
#include "src/hair/LookAtPosition.h"
#include "src/hair/Triggerr1.h"
#include "src/hair/mBehaviourManager.h"
#include "src/hair/mExpressionsManager.h"
#include "src/hair/InstrumentController.h"
#include "src/hair/Razor.h"
#include "src/hair/Scissor.h"
#include "src/hair/Trimmer.h"
#include "src/interaction/AimVolume.h"
#include "src/interaction/DummyHands.h"
#include "src/interaction/ObjectPooling.h"
#include "content/hair/HeadMesh.h"
#include "content/levels/LevelData.h"
#include "content/salon/Shapes.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "src/frontend/PrefKeys.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SnapshotCamera.h"
#include "engine/ui/RectTransform.h"
#include "src/common/AdService.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/gameplay/ControllerConversionTrigger.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/LevelManager.h"
#include "src/hair/HairStyle.h"
#include "src/interaction/AdjustMe.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/ChefController.h"
#include "src/interaction/CrossHair.h"
#include "src/interaction/Pickable.h"
#include "src/interaction/TapAndHold.h"
#include "src/interaction/platform/Cloth.h"
#include "src/interaction/platform/FirstPersonController.h"
#include "src/interaction/platform/WalkingPlayer.h"

namespace salon::content {

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

template <class T>
Ref<T> R(T* p) {
    return Ref<T>(p);
}

// Every button of the play screen clicks.
void Click(engine::Button* b, Manager* m) {
    if (b) b->onClick += engine::bind(m, &Manager::buttonClickSoundPlay);
}

void On(engine::Button* b, Manager* m, void (Manager::*fn)()) {
    if (!b) return;
    b->onClick += engine::bind(m, fn);
    Click(b, m);
}

void WireClock(Engine& e, const GameScreen& s, const GameAudio& audio) {
    GameObject* clock = s.clockRoot;
    // The clock's pulse: it swells and settles while the last stretch runs.
    auto* pulse = clock->AddComponent<engine::TweenScale>();
    pulse->from = engine::Vec3::one();
    pulse->to = {1.15f, 1.15f, 1};
    pulse->duration = 0.5f;
    pulse->style = engine::Tween::Style::PingPong;
    pulse->SetEnabled(false);
    auto* src = clock->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    auto* hour = s.hourNeedle->AddComponent<engine::Rotator>();
    auto* minute = s.minuteNeedle->AddComponent<engine::Rotator>();
    auto* timer = clock->AddComponent<TimerClock>();
    timer->clockTimerOuterBar = R(s.clockRing);
    timer->hourNeedle = R(hour);
    timer->minuteNeedle = R(minute);
    timer->audioSource = R(src);
    timer->clockAlertClip = audio.clockAlert;
    timer->clockAlarmClip = audio.clockAlarm;
    timer->scaleTweener = R(pulse);
    (void)e;
}

void WireMessages(Engine& e, const GameScreen& s, const GameAudio& audio) {
    auto* toaster = s.toaster->AddComponent<WarningText>();
    toaster->text = R(s.toasterText);
    toaster->tween = R(s.toasterTween);
    toaster->bellClip = audio.bell;
    // Beside the toaster it speaks through: the player hears once a run when
    // progress is not being saved.
    s.toaster->AddComponent<SaveWarning>();
    auto* dlg = s.dialogueBar->AddComponent<Dialogue>();
    dlg->dlgTxt = R(s.dialogueText);
    // The objective types itself into the text it sits on, the first time
    // the panel opens.
    auto* objective = s.objectiveText->gameObject().AddComponent<ObjectiveTextPrint>();
    objective->text1 = R(s.objectiveText);
    // The objective card speaks of the salon, whatever level it opens on.
    for (std::string& line : objective->ObjectiveDialogues)
        line = "Give every customer the haircut they ask for before the clock runs out.";
    GameObject* fader = e.CreateObject("Fader");
    fader->AddComponent<Fade>();
}

Manager* WireManager(Engine& e, const SalonRoom& room, const GameScreen& s, const GameAudio& audio,
                     const std::vector<GameObject*>& levels, GameObject* player) {
    GameObject* obj = e.CreateObject("GameManager");
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    GameObject* musicObj = e.CreateObject("GamePlayMusic");
    auto* music = musicObj->AddComponent<engine::AudioSource>();
    music->clip = audio.music;
    music->loop = true;
    music->volume = 0.35f;
    music->playOnAwake = false;

    auto* m = obj->AddComponent<Manager>();
    for (GameObject* l : levels) m->levels.push_back(R(l));
    m->FPSPlayer = R(player);
    m->canvas = R(&s.canvas->gameObject());
    m->LevelEndPanel = R(s.levelEndPanel);
    m->LEPenalResumeToComplete = R(s.resumeToComplete);
    m->LEPenalResumeToFail = R(s.resumeToFail);
    m->AccuracyBar = R(s.accuracyBar);
    m->AccuracyTxt = R(s.accuracyText);
    m->TimeTaken = R(s.timeTaken);
    m->CoinCount = R(s.coinCount);
    m->LevelCompleteHeading = R(s.levelCompleteHeading);
    m->customerTaskComplete = R(s.customerTaskComplete);
    m->customerTaskFailed = R(s.customerTaskFailed);
    m->LEScreenShot = R(s.screenshot);
    m->FPSCotrollerPanel = R(s.fpsControllerPanel);
    m->ObjectivePenal = R(s.objectivePanel);
    m->PausePenal = R(s.pausePanel);
    m->LevelFailPenal = R(s.levelFailPanel);
    m->RateUsPenal = R(s.rateUsPanel);
    m->NotePanel = R(s.notePanel);
    m->loading = R(s.loadingPanel);
    m->GPTaskStyle = R(s.taskStyle);
    m->LETaskStyle = R(s.resultStyle);
    m->TaskStyle = R(s.taskStyleTween);
    m->levelCompleteSound = audio.levelComplete;
    m->levelFailSound = audio.levelFail;
    m->buttonClickSound = audio.buttonClick;
    m->customerBell = audio.bell;
    m->nextLevelBtn = R(s.nextLevel);
    m->GamePlayMusic = R(music);
    m->volOn = IconSprite(Icon::SoundOn);
    m->volOff = IconSprite(Icon::SoundOff);
    m->Volume = R(s.volume);
    m->vidNotPanel = R(s.vidNotPanel);
    m->ResumePanel = R(s.resumePanel);
    m->IndicatorCnv = R(s.indicatorCanvas);
    m->apronHangingPoint = R(room.apronHanger);
    m->vacant = IconSprite(Icon::ChairVacant);
    m->waiting = IconSprite(Icon::ChairWaiting);
    m->chiar = R(s.chairIcon);
    m->clock = R(s.clockIcon);
    m->waitingIconTween = R(s.chairIconTween);
    m->VideoNotAvailableDlg = R(s.videoNotAvailableDialog);
    m->innerBar = R(s.innerBar);
    m->DoneBtn = R(s.doneButton);
    m->GetMoreTimeDlgTween = R(s.moreTimeDialog);
    for (GameObject* tool : {room.tools.scissors, room.tools.razor, room.tools.trimmer, room.tools.foamBrush})
        m->tools.push_back(R(tool));

    On(s.pause, m, &Manager::Pause);
    On(s.pauseResume, m, &Manager::Resume);
    On(s.pauseRestart, m, &Manager::Restart);
    On(s.pauseLevels, m, &Manager::Days);
    On(s.pauseHome, m, &Manager::MainMenu);
    On(s.volume, m, &Manager::VolumeOffOn);
    On(s.objective, m, &Manager::obj);
    On(s.objectiveOk, m, &Manager::OK);
    On(s.noteOk, m, &Manager::NoteOk);
    On(s.resumeOk, m, &Manager::checking);
    On(s.done, m, &Manager::Submit);
    On(s.failRestart, m, &Manager::RestartLCLF);
    On(s.failHome, m, &Manager::MainMenu);
    On(s.endRestart, m, &Manager::RestartLCLF);
    On(s.endHome, m, &Manager::MainMenu);
    On(s.endLevels, m, &Manager::Days);
    On(s.nextLevelButton, m, &Manager::NextLevel);
    On(s.moreTimeNo, m, &Manager::RemoveGetMoreTimeOffer);
    On(s.nextCustomer, m, &Manager::LEResumeToComplete);
    On(s.tryAgain, m, &Manager::LEResumeToFail);
    On(s.rateYes, m, &Manager::Rate_yes);
    // The store page is outside the game: coming back from it brings no
    // app-open advert.
    s.rateYes->gameObject().AddComponent<RemoveAppOpen>();
    On(s.rateLater, m, &Manager::Later);
    On(s.taskStyleButton, m, &Manager::StylesDialogue);
    On(s.vidNotOk, m, &Manager::vidNotPanelOff);
    // The rewarded videos: a revive on the failed card, more time on the offer.
    s.revive->onClick.AddListener([m] { m->WatchVideoToGetReward(static_cast<int>(Manager::RewardType::Revive)); });
    Click(s.revive, m);
    s.moreTimeWatch->onClick.AddListener(
        [m] { m->WatchVideoToGetReward(static_cast<int>(Manager::RewardType::GetMoreTime)); });
    Click(s.moreTimeWatch, m);
    On(s.coinVideo, m, &Manager::WatchVideoForCoins);
    On(s.resumeVideo, m, &Manager::WatchVideoToResume);
    // The house card with the pause and results panels.
    AddNativeCard(e, *s.pausePanel);
    AddNativeCard(e, *s.levelEndPanel, s.screenshot ? &s.screenshot->gameObject() : nullptr);
    for (engine::Button* b : {s.convert, s.switchHand, s.exitBarber, s.sideLeft, s.sideRight}) Click(b, m);
    return m;
}

// ----- the walking player on the play screen's controls

WalkingPlayer BuildPlayer(Engine& e, const SalonRoom& room, const GameScreen& s) {
    WalkingPlayerOptions o;
    o.feet = room.playerStart->position();
    o.yaw = 0.0f;
    // The hands rest in view at the bottom corners, carrying what they hold
    // where the player sees it.
    o.armsOffset = {0.0f, -0.92f, 0.42f};
    WalkingPlayer p = BuildScreenPlayer(e, s, o, engine::LayerMask::kEverything & ~(1u << Layers::kCamera2));
    // The right button also picks by holding it down.
    engine::Button* btn = s.pickRight;
    auto* hold = btn->gameObject().AddComponent<HoldToPick>();
    hold->pointer = p.rightPointer;
    hold->button = R(btn);
    hold->hint = R(s.pressAndHold);
    btn->onClick += engine::bind(hold, &HoldToPick::Clicked);
    return p;
}

// ----- things the hands take

// The right pick button's ring, which every hold fills.
struct HoldRing {
    engine::Ref<engine::Image> ring;
    engine::Ref<TweenImageFill> fill;
};

HoldRing WireHoldRing(const GameScreen& s) {
    auto* fill = s.holdRingRight->gameObject().AddComponent<TweenImageFill>();
    fill->duration = 0.9f;
    return {R(s.holdRingRight), R(fill)};
}

// What the right hand can take or put down by holding its button: the
// pointer's touch ray finds this below the aimed collider and starts it.
void AddHold(Engine& e, GameObject* o, const HoldRing& ring) {
    GameObject* h = e.CreateObject("HoldToPick", &o->transform());
    auto* hold = h->AddComponent<TapAndHold>();
    hold->image = ring.ring;
    hold->tweenImageFill = ring.fill;
    // Off until a press arms it.
    hold->SetEnabled(false);
}

void MakePickable(GameObject* o, int holdAnimation, engine::Vec3 colliderSize, engine::Vec3 centre = {}) {
    o->SetTag(Tags::Pickable);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(colliderSize);
    box->SetCenter(centre);
    auto* pick = o->AddComponent<Pickable>();
    pick->holdAnimationIndex = holdAnimation;
}

// The customer's cape: a cone of cloth that drapes from the neck.
GameObject* BuildApron(Engine& e, const HoldRing& ring) {
    GameObject* a = e.CreateObject("Apron");
    // Both faces drawn: the inside shows past the collar and under the hem.
    static const engine::MaterialPtr cloth = [] {
        engine::MaterialPtr m = Paint("Apron", {0.18f, 0.42f, 0.72f, 1});
        m->doubleSided = true;
        return m;
    }();
    static const engine::MaterialPtr trim = Paint("ApronTrim", {0.97f, 0.97f, 0.97f, 1});
    static const engine::MeshPtr cape = [] {
        // From the collar it runs out over the shoulders, then falls over the
        // arms on the armrests and the lap; a little deeper than wide at the
        // front, where it covers the knees.
        auto m = MakeLathe({{0.42f, -0.68f}, {0.41f, -0.62f}, {0.39f, -0.45f}, {0.35f, -0.25f}, {0.31f, -0.13f},
                            {0.26f, -0.07f}, {0.19f, -0.035f}, {0.11f, -0.015f}, {0.06f, 0.0f}},
                           28, true);
        for (auto& v : m->vertices)
            if (v.z > 0) v.z *= 1.0f + 0.25f * std::min(1.0f, -v.y / 0.4f);
        return m;
    }();
    // The cape lies on the apron itself: its cloth drapes that mesh, and an
    // adjusting point snaps only an object that is cloth onto the customer.
    a->AddComponent<engine::MeshFilter>()->SetSharedMesh(cape);
    a->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(cloth);
    AddPart(e, &a->transform(), "Collar", MakeTorus(0.065f, 0.012f, 20, 6), trim);
    // The hand reaches for the collar (the apron's origin), so the box runs
    // up past it: a box that stops below the collar is never touched.
    MakePickable(a, 0, {0.5f, 0.62f, 0.4f}, {0, -0.28f, 0});
    // The yoke over the shoulders keeps its shape; the skirt below swings.
    a->AddComponent<Cloth>()->pinBand = 0.42f;
    auto* adjust = a->AddComponent<AdjustMe>();
    // Cut hair lands on the cape as it hangs at rest; the cloth swings
    // only a little from that.
    GameObject* surface = e.CreateObject("CapeSurface", &a->transform());
    auto* landing = surface->AddComponent<engine::MeshCollider>();
    landing->SetSharedMesh(cape);
    landing->SetEnabled(false);
    auto* worn = surface->AddComponent<CapeSurface>();
    worn->surface = R(landing);
    adjust->OnAdjusted += engine::bind(worn, &CapeSurface::PutOn);
    a->GetComponent<Pickable>()->OnPicked += engine::bind(worn, &CapeSurface::TakenOff);
    AddHold(e, a, ring);
    return a;
}

// ----- the customers

// The skull is taller than it is wide: the ball the tools slide over sits
// this much above the head's centre, so its top is the crown.
constexpr float kScalpRise = 0.11f * (content::kSkullHeight - 1.0f);

struct CustomerLooks {
    engine::Color skin, shirt, trousers;
};

// A part of the customer whose material the clothes pick: drawn through a
// skinned renderer, as the clothes component dresses those.
engine::SkinnedMeshRenderer* AddClothed(Engine& e, Transform* parent, const char* name, const engine::MeshPtr& mesh,
                                        const engine::MaterialPtr& mat, engine::Vec3 pos, engine::Vec3 euler = {}) {
    GameObject* o = e.CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<engine::SkinnedMeshRenderer>();
    r->SetSharedMesh(mesh);
    r->SetSharedMaterial(mat);
    return r;
}

// The customers' voices, made once.
struct CustomerVoices {
    std::vector<engine::AudioClipPtr> naughty = MakeNaughtySounds();
    std::vector<engine::AudioClipPtr> enjoy = MakeEnjoySounds();
    std::vector<engine::AudioClipPtr> pain = MakePainSounds();
    static const CustomerVoices& Get() {
        static const CustomerVoices v;
        return v;
    }
};

engine::Template CustomerTemplate(const std::string& name, int look, float density) {
    return engine::Template{
        name, [name, look, density](Engine& e) -> GameObject* {
            static const CustomerLooks looks[4] = {
                {{0.93f, 0.76f, 0.64f, 1}, {0.85f, 0.35f, 0.30f, 1}, {0.20f, 0.22f, 0.30f, 1}},
                {{0.62f, 0.44f, 0.32f, 1}, {0.30f, 0.60f, 0.45f, 1}, {0.25f, 0.20f, 0.18f, 1}},
                {{0.98f, 0.85f, 0.74f, 1}, {0.95f, 0.80f, 0.30f, 1}, {0.15f, 0.18f, 0.25f, 1}},
                {{0.45f, 0.30f, 0.22f, 1}, {0.55f, 0.40f, 0.75f, 1}, {0.30f, 0.28f, 0.26f, 1}},
            };
            // Shirts to draw from; every customer takes one at random.
            static const std::vector<engine::MaterialPtr> shirts = [] {
                std::vector<engine::MaterialPtr> v;
                for (const CustomerLooks& l : looks) v.push_back(Paint("Shirt", l.shirt));
                v.push_back(Paint("Shirt", {0.92f, 0.92f, 0.95f, 1}));
                v.push_back(Paint("Shirt", {0.20f, 0.45f, 0.80f, 1}));
                return v;
            }();
            const CustomerLooks& l = looks[look % 4];
            GameObject* c = e.CreateObject(name);
            Transform* t = &c->transform();
            // Seated: the origin is the seat, the customer faces +z (the mirror).
            // One skin tone from the head to the hands: the head's colours
            // are its own, under a white material.
            auto skin = Paint("Skin", l.skin);
            static const engine::MaterialPtr faceSkin = Paint("Face", engine::Color::white());
            const content::FigureCut cut{look % 2 == 1, look % 3 != 1};
            auto* clothes = c->AddComponent<DifferentCloths>();
            clothes->materials = shirts;
            clothes->random = true;
            clothes->bodyParts.emplace_back(
                AddClothed(e, t, "Torso", content::CustomerShirt(cut), shirts[0], {0, 0, 0}));
            AddPart(e, t, "Body", content::CustomerSkin(cut), skin);
            AddPart(e, t, "Legs", content::CustomerTrousers(), Paint("Trousers", l.trousers));
            static const engine::MaterialPtr shoes = Paint("Shoe", {0.16f, 0.11f, 0.09f, 1});
            AddPart(e, t, "Shoes", content::CustomerShoes(), shoes);
            // The head is skinned so its face moves: smile, blink, pain, wink
            // and a glance, in that order of its shapes.
            static const engine::Color eyes[4] = {
                {0.25f, 0.45f, 0.30f, 1}, {0.30f, 0.20f, 0.12f, 1}, {0.22f, 0.40f, 0.62f, 1}, {0.18f, 0.12f, 0.08f, 1}};
            static const engine::Color brows[4] = {
                {0.24f, 0.16f, 0.10f, 1}, {0.10f, 0.07f, 0.05f, 1}, {0.45f, 0.32f, 0.18f, 1}, {0.08f, 0.06f, 0.05f, 1}};
            static const std::array<engine::MeshPtr, 4> headMeshes = [] {
                std::array<engine::MeshPtr, 4> m;
                for (int k = 0; k < 4; ++k) {
                    content::HeadLook hl;
                    hl.skin = looks[k].skin;
                    hl.eyes = eyes[k];
                    hl.brows = brows[k];
                    hl.lips = engine::Color::Lerp(looks[k].skin, {0.70f, 0.30f, 0.32f, 1}, 0.55f);
                    m[static_cast<size_t>(k)] = content::BuildHeadMesh(hl);
                }
                return m;
            }();
            GameObject* head = e.CreateObject("Head", t);
            head->transform().SetLocalPosition({0, 0.72f, -0.03f});
            auto* faceMesh = head->AddComponent<engine::SkinnedMeshRenderer>();
            faceMesh->SetSharedMesh(headMeshes[static_cast<size_t>(look % 4)]);
            faceMesh->SetSharedMaterial(faceSkin);
            // The scalp the barber-mode tools slide over: a ball as wide as
            // the skull, raised so its top is the taller skull's crown, where
            // the hair's roots are.
            head->SetTag(kHeadSurfaceTag);
            auto* scalp = head->AddComponent<engine::SphereCollider>();
            scalp->SetRadius(0.11f);
            scalp->SetCenter({0, kScalpRise, 0});
            // Below the widest part of the head the tools ride over the hair that
            // hangs there, as over the scalp above it; the capsule keeps inside
            // the head's sphere except where it reaches down past it.
            auto* fall = head->AddComponent<engine::CapsuleCollider>();
            fall->SetRadius(0.105f);
            fall->SetHeight(0.3f);
            fall->SetCenter({0, -0.07f, 0});
            auto* voice = head->AddComponent<engine::AudioSource>();
            voice->playOnAwake = false;

            // The wanted picture is taken from the front three-quarter, a
            // little above the eyes, framing the head and the top of the
            // shoulders; it turns with the head, so the face is in it.
            GameObject* lens = e.CreateObject("WantedCamera", &head->transform());
            {
                const engine::Vec3 aim{0, -0.025f, 0};
                const engine::Vec3 from =
                    aim + engine::Vec3{std::sin(30 * engine::kDeg2Rad), 0.18f, std::cos(30 * engine::kDeg2Rad)}
                                  .normalized() *
                              0.95f;
                lens->transform().SetLocalPosition(from);
                lens->transform().SetLocalRotation(engine::Quat::LookRotation(aim - from));
            }
            auto* portrait = lens->AddComponent<engine::SnapshotCamera>();
            portrait->fieldOfView = 26.0f;

            // The head turns toward a point ahead that follows the barber.
            GameObject* gaze = e.CreateObject("Gaze", t);
            gaze->transform().SetLocalPosition({0, 0.72f, 2.0f});
            auto* anim = c->AddComponent<engine::Animator>();
            anim->BindLookAtBone(&head->transform());
            auto* lookAt = c->AddComponent<LookAtPosition>();
            lookAt->target = R(&gaze->transform());

            auto* face = c->AddComponent<mExpressionsManager>();
            face->skinnedMeshRenderer = R(faceMesh);
            face->anim = R(anim);
            // Blinks come from the mood and the blink timer, each a short one.
            face->blinkSetting.shouldBlink = false;
            face->blinkSetting.blinkSpeed = 500.0f;
            face->smileSetting.smileSpeed = 3.0f;
            face->winkSetting.winkSpeed = 5.0f;
            face->painSetting.showPainSpeed = 8.0f;
            face->lookLeftRightSetting.lookingSpeed = 60.0f;
            auto* mood = c->AddComponent<mBehaviourManager>();
            const CustomerVoices& voices = CustomerVoices::Get();
            mood->naughtySound = voices.naughty;
            mood->enjoySound = voices.enjoy;
            mood->painSound = voices.pain;
            mood->audioManager = R(voice);

            auto* customer = c->AddComponent<Customer>();
            std::vector<content::HairStyleRecipe> recipes = content::StandardHairStyles();
            // Two looks per customer, thinned or thickened by the level's density.
            for (size_t k = 0; k < 2 && k < recipes.size(); ++k) {
                content::HairStyleRecipe r = recipes[(static_cast<size_t>(look) + k) % recipes.size()];
                r.strands = std::max(200, static_cast<int>(static_cast<float>(r.strands) * density * 0.25f));
                r.seed += static_cast<uint32_t>(look * 31);
                content::BuiltHairStyle built =
                    content::BuildHairStyle(e, head->transform(), r, content::HairMaterials::Default());
                // Hair shaved dry falls from the scene's pool.
                for (Triggerr1* patch : built.patches) patch->HairParticlePool = ObjectPooling::instance;
                customer->hairStyles.emplace_back(built.style);
            }
            auto* life = c->AddComponent<LivingCustomer>();
            life->customer = R(customer);
            life->face = R(face);
            life->mood = R(mood);
            life->head = R(&head->transform());
            life->gaze = R(&gaze->transform());
            life->portrait = R(portrait);
            life->skin = l.skin;
            life->eyes = eyes[look % 4];
            life->brows = brows[look % 4];
            return c;
        }};
}

// ----- barber mode

struct BarberRig {
    BarberStage stage;
    CameraMovement* orbit = nullptr;
    InstrumentController* dispatcher = nullptr;
    DummyHands* hands = nullptr;
    BarberView* view = nullptr;
};

// A hand of the barber arms: a glove that closes around a tool's grip.
GameObject* BarberHand(Engine& e, Transform* arms, const char* name, float side) {
    static const engine::MaterialPtr glove = Paint("Glove", {0.2f, 0.55f, 0.6f, 1});
    GameObject* hand = e.CreateObject(name, arms);
    GameObject* palm = AddPart(e, &hand->transform(), "Palm", MakeRoundedBox({0.035f, 0.03f, 0.05f}, 0.012f), glove,
                               {0.0f, -0.03f, -0.01f});
    AddPart(e, &palm->transform(), "Wrist", MakeCylinder(0.016f, 0.02f, 0.12f, 10), glove,
            {side * 0.02f, -0.05f, -0.06f}, {-50, 0, side * 15});
    // The thumb works the scissors' ring while cutting.
    AddPart(e, &hand->transform(), "Thumb", MakeRoundedBox({0.012f, 0.012f, 0.035f}, 0.005f), glove,
            {side * -0.022f, -0.015f, 0.015f});
    return hand;
}

// The camera of barber mode with the tools it carries, the touch dispatcher
// and the orbit beside it, and the arms that hold the tool. The whole rig is
// off while the player walks; the mode switch turns it on.
GameObject* Go(engine::Button* b) { return b ? &b->gameObject() : nullptr; }

// A game controller works the same controls; the finger it moves in barber
// mode is drawn over everything but the modal panels' buttons take it too.
void WirePad(Engine& e, const GameScreen& s, const WalkingPlayer& player, ControllerConverter* converter,
             CameraMovement* orbit) {
    GameObject* obj = e.CreateObject("PadControls");
    auto* pad = obj->AddComponent<PadControls>();
    pad->walker = player.controller;
    pad->inBarberMode = [c = R(converter)] { return c && c->curControllerMode == ControllerModes::BarberMode; };
    pad->restingTool = [c = R(converter)](engine::Vec2& at) {
        const Instrument* tool = c ? c->curInstrument.get() : nullptr;
        const engine::Camera* cam = engine::Camera::main();
        if (!tool || !cam || tool->Using ||
            engine::Vec3::Distance(tool->transform().localPosition(), tool->startPosition) >= 1e-3f)
            return false;
        const engine::Vec3 p = cam->WorldToScreenPoint(tool->transform().position());
        at = {p.x, p.y};
        return p.z > 0;
    };
    // The left stick turns the orbit as a finger dragged beside the head does.
    pad->orbitBy = [o = R(orbit)](float across, float up) {
        if (!o) return;
        o->SetEnabled(true);
        o->xDeg += across;
        o->yDeg = CameraMovement::ClampAngle(o->yDeg - up, static_cast<float>(o->yMinLimit),
                                             static_cast<float>(o->yMaxLimit));
        o->desiredRotation = engine::Quat::Euler(o->yDeg, o->xDeg, 0.0f);
    };
    pad->joystick = R(s.joystick);
    pad->pickLeft = R(s.pickLeft);
    pad->pickRight = R(s.pickRight);
    pad->convert = R(s.convert);
    pad->pause = R(s.pause);
    pad->resume = R(s.pauseResume);
    pad->exitBarber = R(s.exitBarber);
    pad->sideLeft = R(s.sideLeft);
    pad->sideRight = R(s.sideRight);
    pad->done = R(s.done);
    pad->switchHand = R(s.switchHand);
    // What A taps where a panel or an overlay waits for one, the most
    // pressing first.
    for (GameObject* o : {s.tapToStart, Go(s.resumeOk), Go(s.noteOk), Go(s.objectiveOk), Go(s.vidNotOk),
                          Go(s.nextCustomer), Go(s.nextLevelButton), Go(s.tryAgain), Go(s.failRestart),
                          Go(s.rateLater)})
        if (o) pad->confirm.emplace_back(o);
    engine::Image* finger = Picture(e, "PadFinger", &s.canvas->transform(), {56, 56}, {0, 0}, {0, 0},
                                    IconSprite(Icon::Hand), engine::Color{1.0f, 0.95f, 0.8f, 0.95f});
    finger->raycastTarget = false;
    auto* rt = finger->gameObject().GetComponent<engine::RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    pad->pointer = R(rt);
    finger->gameObject().SetActive(false);
}

BarberRig BuildBarberRig(Engine& e, const GameScreen& s, ControllerConverter* converter) {
    BarberRig r;
    r.stage = BuildBarberStage(e, 0.5f);
    // The stage's own head and dispatcher serve a stand-alone stage; here
    // the customers bring their heads and the camera carries the dispatcher.
    e.Destroy(r.stage.head);
    e.Destroy(&r.stage.controller->gameObject());
    r.stage.head = nullptr;
    r.stage.controller = nullptr;
    ShowOnly(r.stage, nullptr);

    GameObject* cam = &r.stage.camera->gameObject();
    cam->SetName("BarberCamera");
    r.stage.camera->farClipPlane = 30.0f;
    // Placed in front of the face before the orbit reads the pose.
    r.view = cam->AddComponent<BarberView>();
    r.orbit = cam->AddComponent<CameraMovement>();
    r.orbit->maxDistance = 0.5f;
    r.orbit->minDistance = 0.3f;
    r.orbit->distance = 0.5f;
    r.orbit->xSpeed = 12.0f;
    r.orbit->ySpeed = 12.0f;
    r.orbit->yMinLimit = -20;
    r.orbit->yMaxLimit = 75;
    r.view->orbit = R(r.orbit);
    r.view->converter = R(converter);
    r.view->startDistance = r.orbit->maxDistance;

    r.dispatcher = cam->AddComponent<InstrumentController>();
    r.dispatcher->mask = engine::LayerMask::kEverything;
    r.dispatcher->camController = R(r.orbit);
    r.dispatcher->CameraInput = R(s.barberTouchArea);
    Instrument* tools[4] = {r.stage.scissor, r.stage.razor, r.stage.trimmer, r.stage.brush};
    for (Instrument* t : tools) r.dispatcher->AllIntruments.push_back(R(t));

    GameObject* arms = e.CreateObject("BarberArms", &cam->transform());
    auto* anim = arms->AddComponent<engine::Animator>();
    anim->AddParameter("RightHoldIndex", engine::AnimatorControllerParameterType::Int);
    anim->AddParameter("LeftHoldIndex", engine::AnimatorControllerParameterType::Int);
    // While the scissors cut, the right thumb squeezes and lets go in time
    // with the blades.
    anim->AddParameter("Cut", engine::AnimatorControllerParameterType::Bool);
    {
        auto squeeze = engine::AnimationClip::Create("Squeeze");
        squeeze->SetEulerCurve("BarberRightHand/Thumb", {{0.0f, {0, 0, 0}}, {0.12f, {0, 0, -35}}, {0.25f, {0, 0, 0}}});
        auto rest = engine::AnimationClip::Create("Rest");
        rest->SetEulerCurve("BarberRightHand/Thumb", {{0.0f, {0, 0, 0}}});
        anim->AddState({"Hold", rest, 1.0f, true, 1.0f});
        anim->AddState({"Snip", squeeze, 0.25f, true, 1.0f});
        anim->AddTransition({"Hold", "Snip", {{engine::AnimatorConditionMode::If, "Cut", 0}}, -1.0f});
        anim->AddTransition({"Snip", "Hold", {{engine::AnimatorConditionMode::IfNot, "Cut", 0}}, -1.0f});
    }
    GameObject* rHand = BarberHand(e, &arms->transform(), "BarberRightHand", 1.0f);
    GameObject* lHand = BarberHand(e, &arms->transform(), "BarberLeftHand", -1.0f);
    anim->BindIKBone(engine::AvatarIKGoal::RightHand, &rHand->transform());
    anim->BindIKBone(engine::AvatarIKGoal::LeftHand, &lHand->transform());
    // A hand with no tool rests out of sight below the view.
    rHand->transform().SetLocalPosition({0.15f, -0.4f, 0.2f});
    lHand->transform().SetLocalPosition({-0.15f, -0.4f, 0.2f});
    r.hands = arms->AddComponent<DummyHands>();
    r.hands->anim = R(anim);
    r.stage.scissor->dummyHandAnim = R(anim);

    // Each tool is held by its grip; the scene lists every tool twice, once
    // per hand, and the same barber-mode tool serves both.
    for (int k = 0; k < 4; ++k) {
        tools[k]->IKTarget = R(&tools[k]->transform());
        tools[k]->HoldPoseIndex = k;
        converter->instruments.push_back(R(tools[k]));
        converter->instruments.push_back(R(tools[k]));
    }
    converter->instrumentController = R(r.dispatcher);
    converter->dummyHandController = R(r.hands);
    cam->SetActive(false);
    return r;
}

// The walking tools know which barber-mode tool they become.
void MarkWalkingTools(const SalonRoom& room) {
    Instrument* marks[4] = {room.tools.scissors->AddComponent<Scissor>(), room.tools.razor->AddComponent<Razor>(),
                            room.tools.trimmer->AddComponent<Trimmer>(),
                            room.tools.foamBrush->AddComponent<FoamBrush>()};
    for (int k = 0; k < 4; ++k) marks[k]->shiftControllerIndex = 2 * k;
}

// ----- the first-time overlay and the indicators

void WireTutorial(const GameScreen& s, const WalkingPlayer& p, Manager* m) {
    auto* tut = s.tapToStart->AddComponent<Tutorial>();
    tut->leftCircle = R(s.tutorialRingLeft);
    tut->rightCircle = R(s.tutorialRingRight);
    tut->lArrow = R(s.tutorialArrowLeft);
    tut->rArrow = R(s.tutorialArrowRight);
    tut->Text = R(s.tutorialText);
    tut->lCrossHair = R(&s.crossHairLeft->gameObject().transform());
    tut->rCrossHair = R(&s.crossHair->gameObject().transform());
    s.tapToStartButton->onClick += engine::bind(tut, &Tutorial::Tap);
    Click(s.tapToStartButton, m);
    m->Tutorial = R(s.tapToStart);
    (void)p;
}

OffScreenIndicator* BuildIndicators(Engine& e, const GameScreen& s, Manager* m) {
    GameObject* o = e.CreateObject("OffScreenIndicator", &s.indicatorCanvas->gameObject().transform());
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* overlay = o->AddComponent<OffScreenIndicator>();
    OffScreenIndicator::Style where;  // kind 0: where to go next
    where.icon = IconSprite(Icon::Hand);
    OffScreenIndicator::Style chair;  // kind 1: a waiting customer
    chair.icon = IconSprite(Icon::ChairWaiting);
    chair.color = {0.35f, 0.85f, 1.0f, 1};
    overlay->styles = {where, chair};
    m->offScnInd = R(overlay);
    return overlay;
}

// ----- the salon's name and the coins

// The sign over the mirror, the dialog that names it, and the second camera
// that flies to the sign while the name is taken. Opened by the first-time
// guide and by the rename reward (Manager::changeShopName).
ShopName* WireSalonName(Engine& e, const SalonRoom& room, const GameScreen& s, const WalkingPlayer& p, Manager* m) {
    SalonSign sign = BuildSalonSign(e, room);
    NameDialog dlg = BuildNameDialog(e, &s.canvas->gameObject().transform());

    GameObject* camObj = e.CreateObject("SalonNameCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    if (engine::Camera* main = p.camera.get()) {
        cam->fieldOfView = main->fieldOfView;
        cam->nearClipPlane = main->nearClipPlane;
        cam->farClipPlane = main->farClipPlane;
        cam->cullingMask = main->cullingMask & ~(1u << Layers::kCamera2);
        cam->backgroundColor = main->backgroundColor;
    }
    // Drawn after the player's camera, over all of it.
    cam->depth = 5.0f;
    camObj->SetActive(false);

    GameObject* obj = e.CreateObject("ShopName");
    auto* naming = obj->AddComponent<ShopName>();
    naming->shopName = R(sign.text);
    naming->ShopNameDlg = R(dlg.dialog);
    naming->ShopNameDlgTween = R(dlg.slide);
    naming->input = R(dlg.field);
    naming->SubmitBtn = R(dlg.submit);
    naming->animCam = R(&camObj->transform());
    naming->SaloonNamePosition = R(sign.viewPose);
    naming->animDuration = 1.5f;
    dlg.field->onValueChanged.AddListener([naming](const std::string&) { naming->OnEditName(); });
    dlg.field->onSubmit.AddListener([naming](const std::string& text) {
        if (!text.empty()) naming->Submit();
    });
    Click(dlg.submit, m);
    dlg.submit->onClick += engine::bind(naming, &ShopName::Submit);
    m->changeShopName = R(naming);
    return naming;
}

// Along the pause card: the balance, a video for 1000 coins, a video to
// rename the salon.
void WireShop(Engine& e, const GameScreen& s, Manager* m) {
    ShopStrip strip = BuildShopStrip(e, &s.pausePanel->transform());
    strip.coins->gameObject().AddComponent<CoinUpdate>();
    auto* shop = strip.strip->AddComponent<Shop>();
    shop->coinTxt.push_back(R(strip.coins));
    engine::Ref<Shop> shopRef(shop);
    strip.watchForCoins->onClick.AddListener([m, shopRef] {
        AdService* ads = AdService::Current();
        if (ads && ads->IsRewardedVideoAvailable()) {
            ads->ShowRewardedVideo([shopRef] {
                if (Shop* sh = shopRef.get()) sh->WatchedVideo();
            });
        } else {
            m->showVidNotPanel();
        }
    });
    Click(strip.watchForCoins, m);
    strip.rename->onClick.AddListener(
        [m] { m->WatchVideoToGetReward(static_cast<int>(Manager::RewardType::ChangeShopName)); });
    Click(strip.rename, m);
}

// Sparkles rising from a ring of `radius` on the floor.
void FloorSparkles(Engine& e, Transform* spot, float radius, engine::Color color, const engine::MaterialPtr& glow) {
    GameObject* sparkleObj = e.CreateObject("Sparkles", spot);
    // Emitting along the forward axis, turned to rise from the floor.
    sparkleObj->transform().SetLocalEulerAngles({-90, 0, 0});
    auto* sparkles = sparkleObj->AddComponent<engine::ParticleSystem>();
    sparkles->emissionRate = 14.0f;
    sparkles->startLifetime = 1.6f;
    sparkles->startSpeed = 0.45f;
    sparkles->startSize = 0.06f;
    sparkles->shapeAngle = 8.0f;
    sparkles->shapeRadius = radius;
    sparkles->maxParticles = 32;
    sparkles->startColor = color;
    sparkles->material = glow;
}

// ----- the first-time walkthrough

// The walkthrough's highlighted points: a gold ring on the floor with
// sparkles, over a volume the walker's body sets off. Each stands where a
// player does the next thing from (the apron is in reach from the first,
// the customer's shoulders from the second, the scissors from the third,
// and the fourth is inside the chair's volume).
OnTriggerEnterAction* GuideMarker(Engine& e, Transform* parent, const char* name, engine::Vec3 at, Manager* m) {
    static const engine::MaterialPtr glow = Paint("GuideMarker", {1.0f, 0.80f, 0.30f, 0.85f}, engine::ShadingKind::Unlit);
    static const engine::MeshPtr ring = MakeTorus(0.42f, 0.035f, 40, 6);
    static const engine::MeshPtr disc = MakeCylinder(0.4f, 0.4f, 0.01f, 32);
    GameObject* spot = e.CreateObject(name, parent);
    spot->transform().SetPosition({at.x, 0.02f, at.z});
    AddPart(e, &spot->transform(), "Ring", ring, glow, {}, {}, {1, 0.3f, 1});
    static const engine::MaterialPtr floorGlow =
        Paint("GuideMarkerFloor", {1.0f, 0.85f, 0.45f, 0.35f}, engine::ShadingKind::Unlit);
    AddPart(e, &spot->transform(), "Glow", disc, floorGlow);
    FloorSparkles(e, &spot->transform(), 0.38f, {1.0f, 0.9f, 0.55f, 1}, glow);
    auto* box = spot->AddComponent<engine::BoxCollider>();
    box->SetSize({0.9f, 2.0f, 0.9f});
    box->SetCenter({0, 1.0f, 0});
    box->SetIsTrigger(true);
    auto* action = spot->AddComponent<OnTriggerEnterAction>();
    action->Tag = std::string(Tags::Player);
    // Arriving is acknowledged with the buttons' click.
    action->Action += engine::bind(m, &Manager::buttonClickSoundPlay);
    return action;
}

struct GuideParts {
    const SalonRoom* room;
    const GameScreen* screen;
    const WalkingPlayer* player;
    ControllerConverter* converter;
    GameObject* apron;
    Manager* manager;
    ShopName* naming;
    OffScreenIndicator* indicators;
};

// Level 1 leads a new player through the first customer; the level turns
// the walkthrough on once the tap-to-start overlay is gone.
FirstTimeUserExperience* BuildFirstTimeGuide(Engine& e, const GuideParts& g) {
    const SalonRoom& room = *g.room;
    if (room.chairs.empty()) return nullptr;
    GameObject* obj = e.CreateObject("FirstTimeUserExperience");
    auto* walk = obj->AddComponent<FirstTimeUserExperience>();
    const ChairStation& chair = room.chairs[0];
    const engine::Vec3 hanger = room.apronHanger->position();
    const engine::Vec3 shoulders = chair.apronPoint->position();
    const engine::Vec3 scissors = room.tools.scissors->transform().position();
    const engine::Vec3 seat = chair.volume->transform().position();
    const engine::Vec3 spots[4] = {{hanger.x - 0.65f, 0, hanger.z},
                                   {shoulders.x + 0.65f, 0, shoulders.z},
                                   {scissors.x + 0.9f, 0, scissors.z},
                                   {seat.x, 0, seat.z - 0.7f}};
    const char* names[4] = {"GuidePoint0", "GuidePoint1", "GuidePoint2", "GuidePoint3"};
    GameObject* points = e.CreateObject("GuidePoints");
    for (int i = 0; i < 4; ++i) {
        walk->actions[i] = R(GuideMarker(e, &points->transform(), names[i], spots[i], g.manager));
        // The first point is there from the start; the others come at their steps.
        if (i > 0) walk->actions[i]->gameObject().SetActive(false);
    }
    const GuideScreen ui = BuildGuideScreen(e, *g.screen);
    walk->joyStickTapIcon = R(ui.joyStickTapIcon);
    walk->joyStick = R(g.screen->joystick);
    walk->tapIcon = R(ui.tapIcon);
    walk->instrumentTapIcon = R(ui.instrumentTapIcon);
    walk->focusImg = R(ui.focusImg);
    walk->crosshair = g.player->rightPointer;
    walk->apron = R(g.apron->GetComponent<Pickable>());
    walk->scisor = R(room.tools.scissors->GetComponent<Pickable>());
    walk->apronAdjustingPoint = R(chair.apronPoint);
    walk->rack = R(&room.tools.rackTop->transform());
    walk->controllerConverter = R(g.converter);
    walk->pickBtnTween = R(ui.pickBtnTween);
    walk->changeControlsAnimator = R(ui.changeControlsHint);
    walk->indicatorMgr = R(g.indicators);
    walk->DialogueBar = R(ui.dialogueBarSlide);
    // The razor waits on its foam gate anyway; the trimmer and the brush
    // wait for the walkthrough, and come back with the mat once it is over.
    auto* after = obj->AddComponent<AfterTheGuide>();
    after->walkthrough = R(walk);
    for (GameObject* other : {room.tools.trimmer, room.tools.foamBrush}) {
        walk->tagChangingObjs.push_back(R(&other->transform()));
        after->giveBack.emplace_back(R(other), std::string(Tags::Pickable));
    }
    after->giveBack.emplace_back(R(room.tools.rackTop), std::string(Tags::Dropable));
    walk->shopNameSetting = R(g.naming);
    walk->tapToPickTxt = R(ui.tapToPickTxt);
    walk->tapToDropTxt = R(ui.tapToDropTxt);
    obj->SetActive(false);
    return walk;
}

// ----- stations and levels

std::vector<ControllerConversionTrigger*> WireChairs(Engine& e, const SalonRoom& room, const GameScreen& s,
                                                     ControllerConverter* converter, const HoldRing& ring) {
    std::vector<ControllerConversionTrigger*> seats;
    for (const ChairStation& st : room.chairs) {
        auto* box = st.volume->AddComponent<engine::BoxCollider>();
        box->SetSize({1.6f, 2.0f, 1.8f});
        box->SetIsTrigger(true);
        auto* trig = st.volume->AddComponent<ControllerConversionTrigger>();
        trig->controllerConvertor = R(converter);
        // The barber camera circles the seated customer's head, about the
        // middle of its dome, where the scalp's ball is centred.
        GameObject* headPoint = e.CreateObject("HeadPoint", st.seat);
        headPoint->transform().SetLocalPosition({0, 0.72f + kScalpRise, -0.03f});
        trig->camTarget = R(&headPoint->transform());
        trig->customerSittingPosition = R(st.seat);
        trig->apronAdjustingPosition = R(st.apronPoint);
        seats.push_back(trig);
        // The drop point over the customer's shoulders catches the apron.
        GameObject* ap = &st.apronPoint->gameObject();
        ap->SetTag(Tags::Dropable);
        auto* apBox = ap->AddComponent<engine::BoxCollider>();
        apBox->SetSize({0.5f, 0.4f, 0.5f});
        apBox->SetIsTrigger(true);
        ap->AddComponent<AdjustingPoint>();
        AddHold(e, ap, ring);
    }
    (void)e;
    (void)s;
    return seats;
}

// Where the chairs are: a glowing ring on the floor by each chair with
// sparkles rising from it. The seat switch hides them while the player
// stands at a chair and once barber mode begins.
GameObject* BuildChairMarkers(Engine& e, const SalonRoom& room) {
    static const engine::MaterialPtr glow =
        Paint("ChairMarker", {0.35f, 0.9f, 0.85f, 0.8f}, engine::ShadingKind::Unlit);
    static const engine::MeshPtr ring = MakeTorus(0.45f, 0.025f, 40, 6);
    GameObject* markers = e.CreateObject("ChairMarkers");
    for (const ChairStation& st : room.chairs) {
        engine::Vec3 at = st.volume->transform().position();
        at.y = 0.02f;
        GameObject* spot = e.CreateObject("ChairMarker", &markers->transform());
        spot->transform().SetPosition(at);
        AddPart(e, &spot->transform(), "Ring", ring, glow, {}, {}, {1, 0.3f, 1});
        FloorSparkles(e, &spot->transform(), 0.42f, {0.6f, 1.0f, 0.95f, 1}, glow);
    }
    return markers;
}

std::vector<GameObject*> BuildLevels(Engine& e, const LevelTable* table,
                                     const std::vector<ControllerConversionTrigger*>& seats, const SalonRoom& room,
                                     Pickable* scissor, IndicatorControl* guide) {
    GameObject* levelsRoot = e.CreateObject("Levels");
    std::vector<GameObject*> levels;
    for (int i = 1; i <= Manager::kLastLevel; ++i) {
        GameObject* l = e.CreateObject("Level" + std::to_string(i), &levelsRoot->transform());
        l->SetActive(false);
        levels.push_back(l);
        const LevelData* data = table ? table->Find(i) : nullptr;
        if (!data) continue;
        auto* lm = l->AddComponent<LevelManager>();
        ApplyLevelData(*data, *lm);
        lm->TaskStyle = HairStyleSprite(i - 1);
        const int chairs = std::min<int>(data->chairs, static_cast<int>(seats.size()));
        for (int c = 0; c < chairs; ++c) lm->sittingPositions.push_back(R(seats[static_cast<size_t>(c)]));
        for (int k = 0; k < 4; ++k)
            lm->customers.push_back(CustomerTemplate("Customer", (i + k) % 4, data->hairDensity));
        if (!room.chairs.empty()) lm->ApronAdjustingPoint = R(&room.chairs[0].apronPoint->gameObject());
        lm->scissor = R(scissor);
        // The first level leads a new player from the apron to the chair.
        if (i == 1 && guide) lm->indicatorControl = R(guide);
    }
    return levels;
}
}  // namespace

void BuildGamePlayScene(Engine& e, const LaunchSettings& launch) {
    Tags::Register();
    Layers::Register();
    content::RegisterHairTags();
    // The level numbers come from the designers' file, read at the start of
    // the run; read here when the run did not (tests). A bad file stops the
    // start with the file, the line and what is wrong.
    LevelTable loaded;
    if (!launch.levels) {
        std::string error;
        if (!LoadLevelTable(DefaultLevelFile(), loaded, error)) {
            engine::Log::Error("salon: cannot start: " + error);
            e.Quit();
            return;
        }
    }
    const LevelTable& table = launch.levels ? *launch.levels : loaded;
    const LevelData* current = table.Find(std::max(1, Global::Level));
    const int chairCount = current ? current->chairs : 1;

    const GameAudio& audio = GameAudio::Get();
    GameObject* global = e.CreateObject("Global");
    global->AddComponent<Global>();

    SalonRoom room = BuildSalonRoom(e, std::max(2, chairCount));
    GameScreen screen = BuildGameScreen(e);
    WalkingPlayer player = BuildPlayer(e, room, screen);

    // Tools on the trolley and the first apron on its stand.
    const int holds[4] = {1, 2, 3, 4};
    GameObject* tools[4] = {room.tools.scissors, room.tools.razor, room.tools.trimmer, room.tools.foamBrush};
    const HoldRing ring = WireHoldRing(screen);
    for (int k = 0; k < 4; ++k) {
        MakePickable(tools[k], holds[k], {0.08f, 0.05f, 0.2f});
        // Thin and low on the mat: the pointer takes them from a few
        // centimetres off. Narrower than the slots, so neighbours stay apart.
        auto* aim = tools[k]->AddComponent<AimVolume>();
        aim->size = {0.16f, 0.12f, 0.26f};
        aim->center = {0.0f, 0.03f, 0.0f};
        AddHold(e, tools[k], ring);
    }
    GameObject* apron = BuildApron(e, ring);
    // The razor waits on the trolley until the seated customer's shaving
    // patches are all foamed; the gate hands it over then. Until a customer
    // with patches sits down, nothing needs shaving and the razor stays.
    room.tools.razor->SetTag(Tags::Untagged);
    GameObject* gateObj = e.CreateObject("FoamChecker");
    auto* gate = gateObj->AddComponent<FoamChecker>();
    gate->threshold = std::numeric_limits<int>::max();
    gate->razor = R(room.tools.razor);
    // A tool in hand is put down on the trolley's mat, to take another.
    GameObject* mat = room.tools.rackTop;
    mat->SetTag(Tags::Dropable);
    mat->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    AddHold(e, mat, ring);
    apron->transform().SetPositionAndRotation(room.apronHanger->position(), room.apronHanger->rotation());

    GameObject* convObj = e.CreateObject("ControllerConverter");
    auto* converter = convObj->AddComponent<ControllerConverter>();
    converter->handsController = player.hands;
    converter->ConversionBtn = R(&screen.convert->gameObject());
    converter->FPSControlPenal = R(screen.fpsControllerPanel);
    converter->BarberControlPenal = R(screen.barberPanel);
    converter->SwitchHandBtn = R(&screen.switchHand->gameObject());
    converter->Particles = R(BuildChairMarkers(e, room));
    // The first customer's guide ends with an arrow at the converter: on the
    // first level every customer sits in the first chair, so it stands there,
    // over the seat.
    if (!room.chairs.empty())
        convObj->transform().SetPosition(room.chairs[0].seat->position() + engine::Vec3{0, 0.6f, 0});
    screen.convert->onClick += engine::bind(converter, &ControllerConverter::Shift);
    screen.exitBarber->onClick += engine::bind(converter, &ControllerConverter::Shift);
    screen.switchHand->onClick += engine::bind(converter, &ControllerConverter::SwitchHands);

    MarkWalkingTools(room);
    BarberRig rig = BuildBarberRig(e, screen, converter);
    // The orbit keeps out of the chairs' backs, whichever chair it circles,
    // and out of the seated customer's hair.
    auto* guard = rig.stage.camera->gameObject().AddComponent<BarberCameraGuard>();
    guard->orbit = R(rig.orbit);
    rig.orbit->OnMoved += engine::bind(guard, &BarberCameraGuard::Keep);
    guard->hair = [c = R(converter)]() -> Transform* {
        const Customer* customer = c ? c->curCustomer.get() : nullptr;
        HairStyle* style = customer ? customer->curHairStyle.get() : nullptr;
        return style ? &style->transform() : nullptr;
    };
    for (const ChairStation& st : room.chairs)
        for (Transform* part : st.chair->transform().children())
            if (part->gameObject().name() == "Back")
                if (auto* mr = part->gameObject().GetComponent<engine::MeshRenderer>()) guard->keepOut.push_back(R(mr));
    screen.sideLeft->onClick += engine::bind(rig.view, &BarberView::PreviousSide);
    screen.sideRight->onClick += engine::bind(rig.view, &BarberView::NextSide);

    // Falling clippings come from a fixed pool made at its first frame.
    GameObject* poolObj = e.CreateObject("HairFxPool");
    auto* pool = poolObj->AddComponent<ObjectPooling>();
    pool->poolCapacity = kFallingHairPool;
    pool->OriginalTemplate = FallingHairTemplate();

    std::vector<ControllerConversionTrigger*> seats = WireChairs(e, room, screen, converter, ring);

    // The first customer's guide: apron, its place on the customer, the
    // scissors, the chair. The level turns it on after the opening.
    GameObject* guideObj = e.CreateObject("IndicatorControl");
    auto* guide = guideObj->AddComponent<IndicatorControl>();
    guide->aprin = R(apron->GetComponent<Pickable>());
    if (!room.chairs.empty())
        guide->aprinAdjustingPoint = R(room.chairs[0].apronPoint->gameObject().GetComponent<AdjustingPoint>());
    guide->scissor = R(room.tools.scissors->GetComponent<Pickable>());
    guide->customerLocation = R(converter);
    guideObj->SetActive(false);

    std::vector<GameObject*> levels =
        BuildLevels(e, &table, seats, room, room.tools.scissors->GetComponent<Pickable>(), guide);

    WireClock(e, screen, audio);
    WireMessages(e, screen, audio);
    Manager* m = WireManager(e, room, screen, audio, levels, player.body.get());
    m->chefController = player.hands;
    m->apron = engine::Template{"Apron", [ring](Engine& en) { return BuildApron(en, ring); }};
    m->BarberController = R(&rig.stage.camera->gameObject());
    // Four sides to cut from, in the order the side buttons step through.
    GameObject* sides = e.CreateObject("CuttingSides");
    for (int k = 0; k < BarberView::kSides; ++k) {
        GameObject* sidePos = e.CreateObject("CuttingSide" + std::to_string(k), &sides->transform());
        sidePos->transform().SetLocalEulerAngles({0, BarberView::SideYaw(k), 0});
        m->playerSidesPos.push_back(R(&sidePos->transform()));
    }
    WireTutorial(screen, player, m);
    WirePad(e, screen, player, converter, rig.orbit);
    OffScreenIndicator* indicators = BuildIndicators(e, screen, m);
    guide->indicatorMgr = R(indicators);
    ShopName* naming = WireSalonName(e, room, screen, player, m);
    WireShop(e, screen, m);
    // Level 1 walks a new player through the first customer until the level
    // has been completed once; the arrows of the lighter guide would only
    // repeat the walkthrough's own.
    const bool firstTime = std::max(1, Global::Level) == 1 &&
                           engine::Prefs::GetInt(PrefKeys::CompletedLevels, 0) < 1;
    LevelManager* first = levels.empty() ? nullptr : levels[0]->GetComponent<LevelManager>();
    if (firstTime && first) {
        const GuideParts parts{&room, &screen, &player, converter, apron, m, naming, indicators};
        if (FirstTimeUserExperience* walk = BuildFirstTimeGuide(e, parts)) {
            first->firstTimeGuide = R(walk);
            first->indicatorControl = {};
        }
    }
    if (screen.levelLabel) screen.levelLabel->text = "Level " + std::to_string(std::max(1, Global::Level));
}

}  // namespace salon::content
