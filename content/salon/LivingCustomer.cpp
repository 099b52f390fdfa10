#include "content/salon/LivingCustomer.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/render/BaseRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SnapshotCamera.h"
#include "engine/ui/Image.h"
#include "content/hair/HairStyleGenerator.h"
#include "content/screen/Sprites.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/Customer.h"
#include "src/gameplay/LevelManager.h"
#include "src/gameplay/Manager.h"
#include "src/hair/FoamChecker.h"
#include "src/hair/HairStyle.h"
#include "src/hair/Triggerr1.h"
#include "src/hair/mBehaviourManager.h"
#include "src/hair/mExpressionsManager.h"

namespace salon::content {

using engine::Vec3;

namespace {

// The wanted picture's side in pixels: sharp on the card, small to keep.
constexpr int kPortraitPixels = 256;

bool Under(const engine::Transform* t, const engine::Transform& root) {
    for (; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

}  // namespace

void LivingCustomer::Start() {
    // Blinks every few seconds, besides the blinks of the mood loop.
    if (mBehaviourManager* m = mood.get()) m->HumanBlinking();
}

void LivingCustomer::Update() {
    if (!styleSeen_ && customer && customer->curHairStyle) {
        styleSeen_ = true;
        ChoseStyle();
    }
    WatchPatches();
    WatchHandIn();
    ShowWanted();
    MoveGaze(engine::Time::deltaTime());
}

void LivingCustomer::ChoseStyle() {
    HairStyle* style = customer->curHairStyle.get();
    for (Triggerr1* p : style->gameObject().GetComponentsInChildren<Triggerr1>(true)) patches_.emplace_back(p);
    patchGone_.assign(patches_.size(), false);
    // Half the patches of this haircut foamed (one side of the head) free the
    // razor from the trolley; once free, it stays free. A patch left dry
    // still comes off under the razor, and hurts.
    FoamChecker* gate = FoamChecker::foam.get();
    if (gate && !gate->applied && !patches_.empty())
        gate->threshold = gate->FoamCount + (static_cast<int>(patches_.size()) + 1) / 2;
}

void LivingCustomer::ShowWanted() {
    HairStyle* style = customer ? customer->curHairStyle.get() : nullptr;
    // The colour is drawn on the style's first frame.
    if (!style || !style->colourChosen || !level_) return;
    const LevelManager* lm = level_.get();
    if (lm->waitingCustomers.empty() || lm->waitingCustomers.front().get() != customer.get()) return;
    Manager* m = Manager::manager.get();
    if (!m) return;
    if (!wanted_) {
        PortraitLook look;
        look.skin = skin;
        look.eyes = eyes;
        look.brows = brows;
        look.hair = style->color;
        look.cut = PortraitCutOf(style->gameObject().name());
        const engine::RenderWorld* world = engine::RenderWorld::Find(gameObject().engine());
        const bool drawn = portrait && world && world->drawsFrames();
        wanted_ = PortraitSprite(look, kPortraitPixels);
        if (drawn) TakePortrait(*style, PortraitBackground(look.cut));
        engine::Trace::Emit("customer", engine::JsonObject()
                                            .Str("event", "wanted")
                                            .Str("name", gameObject().name())
                                            .Str("styleName", style->gameObject().name())
                                            .Num("r", look.hair.r)
                                            .Num("g", look.hair.g)
                                            .Num("b", look.hair.b));
    }
    // Put back whenever something else took the cards (a level starting
    // shows its own thumbnail until its first customer is seated).
    for (engine::Image* card : {m->GPTaskStyle.get(), m->LETaskStyle.get()})
        if (card && card->sprite != wanted_) card->sprite = wanted_;
}

// The picture is taken from this customer as they sit: their own head and
// body, wearing what the cut leaves of their style (the hair that must go
// left out), lit by the salon. The next drawn frame draws it into the
// card's texture once, in place of the painting, which is then never made.
void LivingCustomer::TakePortrait(HairStyle& style, engine::Color background) {
    engine::SnapshotCamera* cam = portrait.get();
    if (!cam) return;
    cam->subjects.clear();
    const engine::Transform& hair = style.transform();
    for (engine::BaseRenderer* r : gameObject().GetComponentsInChildren<engine::BaseRenderer>())
        if (r->enabled() && !Under(&r->transform(), hair)) cam->subjects.emplace_back(r);
    for (engine::MeshRenderer* r : FinishedCutRenderers(style.gameObject())) cam->subjects.emplace_back(r);
    cam->backgroundColor = background;
    cam->targetTexture = wanted_->texture;
    cam->Render();
}

// A customer who left the queue, or the salon, needs no picture: the cards
// let go of it when the next customer's takes its place.
void LivingCustomer::LetGoOfWanted() {
    wanted_.reset();
    if (engine::SnapshotCamera* cam = portrait.get()) {
        cam->targetTexture.reset();
        cam->subjects.clear();
    }
}

void LivingCustomer::OnDisable() { LetGoOfWanted(); }

void LivingCustomer::WatchPatches() {
    for (size_t i = 0; i < patches_.size(); ++i) {
        Triggerr1* p = patches_[i].get();
        if (!p || patchGone_[i] || p->gameObject().activeSelf()) continue;
        patchGone_[i] = true;
        // Still without foam when it came off: shaved dry.
        if (p->generateParticles) Wince();
    }
}

void LivingCustomer::WatchHandIn() {
    if (delighted_ || !customer) return;
    if (!level_) level_ = gameObject().engine().FindObjectOfType<LevelManager>();
    LevelManager* lm = level_.get();
    if (!lm) return;
    const bool inQueue = std::any_of(lm->waitingCustomers.begin(), lm->waitingCustomers.end(),
                                     [this](const engine::Ref<Customer>& c) { return c.get() == customer.get(); });
    // Leaving the queue is what a passed haircut does.
    if (queued_ && !inQueue) Delight();
    queued_ = inQueue;
}

void LivingCustomer::Wince() {
    if (mExpressionsManager* f = face.get()) f->ShowPain();
    if (mBehaviourManager* m = mood.get(); m && m->audioManager && !m->painSound.empty()) {
        const int k = engine::Random::Range(0, static_cast<int>(m->painSound.size()));
        m->audioManager->PlayOneShot(m->painSound[static_cast<size_t>(k)]);
    }
    CancelInvoke(&LivingCustomer::StopWincing);
    Invoke(&LivingCustomer::StopWincing, 1.5f, "StopWincing");
}

void LivingCustomer::StopWincing() {
    if (mExpressionsManager* f = face.get()) {
        f->StopInPain();
        f->Blink();
    }
}

void LivingCustomer::Delight() {
    delighted_ = true;
    LetGoOfWanted();
    if (mBehaviourManager* m = mood.get()) {
        // The mood's own episodes would stop the smile; the customer is
        // done, and only blinks from now on.
        m->CancelInvoke();
        m->HumanBlinking();
        m->PlayWinSoundDialogue();
    }
    if (mExpressionsManager* f = face.get()) {
        f->StopInPain();
        f->Smile();
    }
}

void LivingCustomer::MoveGaze(float dt) {
    engine::Transform* g = gaze.get();
    engine::Transform* h = head.get();
    if (!g || !h) return;
    const engine::Transform& body = transform();
    const Vec3 ahead = h->position() + body.forward() * 2.0f;
    Vec3 want = ahead;
    // While the barber walks about, the customer follows them with a look;
    // in the chair being cut the head keeps still, facing the mirror.
    const ControllerConverter* conv = engine::Engine::current().FindObjectOfType<ControllerConverter>();
    const bool cutting = conv && conv->curControllerMode == ControllerModes::BarberMode;
    engine::Camera* cam = engine::Camera::main();
    if (!cutting && cam) {
        Vec3 toBarber = cam->transform().position() - h->position();
        // Across the face only: the head does not turn round to look behind.
        const Vec3 side = body.right();
        const float across = std::clamp(Vec3::Dot(toBarber, side), -gazeReach, gazeReach);
        const float up = std::clamp(toBarber.y * 0.3f, -0.2f, 0.2f);
        want = ahead + side * across + Vec3::up() * up;
    }
    const float k = std::min(1.0f, dt * gazeEase);
    const Vec3 now = g->position();
    const Vec3 next = now + (want - now) * k;
    // Settled is settled: the head and the hair on it stop moving.
    if ((next - now).sqrMagnitude() > 1e-8f) g->SetPosition(next);
}

}  // namespace salon::content
