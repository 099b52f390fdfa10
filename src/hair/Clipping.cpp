#include "src/hair/Clipping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "src/common/Layers.h"
#include "src/common/Tags.h"
#include "src/hair/HairStyle.h"

namespace salon {

namespace {

// Oldest first. Tips belong to their scene; each leaves the list as it is
// destroyed, with its scene or on its own. A tip that starts to fade goes on
// fading until it is gone, so the tips before `calmFrom` are all fading and
// a new tip looks for the oldest calm one from there: a dense mane cut
// leaves thousands of tips at once, and each new one would otherwise look
// at every other.
struct LiveTips {
    std::vector<Clipping*> tips;
    std::size_t calmFrom = 0;
    std::size_t fading = 0;
};
LiveTips& Live() {
    static LiveTips live;
    return live;
}

// The direction in which the points spread least (a strip's face normal),
// in world space; zero when there are too few points to tell.
engine::Vec3 Thinnest(const std::vector<engine::Vec3>& verts, const engine::Transform& t) {
    if (verts.size() < 3) return {};
    std::vector<engine::Vec3> w;
    w.reserve(verts.size());
    engine::Vec3 mean{};
    for (const engine::Vec3& v : verts) {
        w.push_back(t.TransformPoint(v));
        mean = mean + w.back();
    }
    mean = mean * (1.0f / static_cast<float>(w.size()));
    double c[3][3] = {};
    for (const engine::Vec3& p : w) {
        const double d[3] = {p.x - mean.x, p.y - mean.y, p.z - mean.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) c[i][j] += d[i] * d[j];
    }
    // The least spread of c is the greatest of (trace - c); power iteration
    // finds it in a few dozen steps for a flat strip.
    const double tr = c[0][0] + c[1][1] + c[2][2];
    if (tr <= 1e-18) return {};
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = (i == j ? tr : 0.0) - c[i][j];
    double v[3] = {0.31, 0.87, 0.38};
    for (int it = 0; it < 48; ++it) {
        double r[3];
        for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
        const double len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        if (len <= 1e-30) return {};
        for (int i = 0; i < 3; ++i) v[i] = r[i] / len;
    }
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

}  // namespace

std::size_t Clipping::LiveCount() { return Live().tips.size(); }

Clipping* Clipping::Release(engine::GameObject& piece) {
    // The head it grew on: the object its style hangs from.
    engine::Transform* head = nullptr;
    if (const HairStyle* style = piece.GetComponentInParent<HairStyle>()) head = style->transform().parent();
    piece.transform().SetParent(nullptr);
    if (!piece.GetComponent<engine::Rigidbody>()) piece.AddComponent<engine::Rigidbody>();
    Clipping* c = piece.GetComponent<Clipping>();
    if (!c) c = piece.AddComponent<Clipping>();
    c->grewOn_ = head;
    return c;
}

bool Clipping::LandsOn(const engine::Collider& c) const {
    const engine::GameObject& o = c.gameObject();
    // The head's colliders are the tools' working surface, a shell round
    // the hair that hangs from it, not anything a tip could lie on.
    if (const engine::Transform* head = grewOn_.get(); head && (&o.transform() == head || o.transform().IsChildOf(*head)))
        return false;
    // A thing lying about to be picked up has a grab box drawn generously
    // round it for the pointer; the tip falls through that to the thing's
    // own surface (the cape's) or past it.
    return !o.CompareTag(Tags::Pickable);
}

void Clipping::Awake() {
    LiveTips& live = Live();
    // Past the limit the oldest that is not yet going starts to go.
    while (live.tips.size() - live.fading >= kMostAtOnce && live.calmFrom < live.tips.size()) {
        Clipping* oldest = live.tips[live.calmFrom];
        if (oldest->fading()) ++live.calmFrom;
        else oldest->BeginFade();
    }
    live.tips.push_back(this);
    inLive_ = true;
}

void Clipping::OnDestroy() {
    if (!inLive_) return;
    LiveTips& live = Live();
    const auto at = std::find(live.tips.begin(), live.tips.end(), this);
    if (at == live.tips.end()) return;
    if (static_cast<std::size_t>(at - live.tips.begin()) < live.calmFrom) --live.calmFrom;
    if (fading()) --live.fading;
    live.tips.erase(at);
    inLive_ = false;
    while (live.calmFrom < live.tips.size() && live.tips[live.calmFrom]->fading()) ++live.calmFrom;
}

void Clipping::Start() {
    engine::Transform& t = transform();
    scale_ = t.localScale();
    const engine::Vec3 pivot = t.position();
    // The ray starts at the tip's lowest point, which hangs clear of the
    // head it grew from.
    engine::Vec3 low = pivot, high = pivot;
    if (auto* f = gameObject().GetComponent<engine::MeshFilter>(); f && f->sharedMesh()) {
        const engine::Mesh& mesh = *f->sharedMesh();
        middle_ = mesh.bounds().center;
        bool first = true;
        for (const engine::Vec3& v : mesh.vertices) {
            const engine::Vec3 w = t.TransformPoint(v);
            if (first || w.y < low.y) low = w;
            if (first || w.y > high.y) high = w;
            first = false;
        }
    }
    lowest_ = low.y - pivot.y;
    // The tip comes down where its middle is, so that is where the ray
    // looks. It starts over the tip's top: long hair hangs over the cape's
    // shoulders and through its cloth, and a tip cut there lands on the
    // cloth it hung through, not on the floor beneath it.
    const engine::Vec3 mid = Middle();
    // What the hands carry is no floor; triggers are no floor either.
    const uint32_t solid = engine::LayerMask::kEverything & ~(1u << Layers::kCamera2);
    auto* world = engine::PhysicsWorld::Of(gameObject().engine());
    if (!world) return;
    const engine::Ray down{{mid.x, high.y + 0.002f, mid.z}, {0, -1, 0}};
    for (const engine::RaycastHit& hit : world->RaycastAll(down, 10.0f, solid, false)) {
        const engine::Collider* c = hit.collider.get();
        if (c && LandsOn(*c)) {
            restY_ = hit.point.y;
            break;
        }
    }
}

engine::Vec3 Clipping::Middle() const { return transform().TransformPoint(middle_); }

void Clipping::PutMiddleAt(const engine::Vec3& p) {
    engine::Transform& t = transform();
    t.SetPosition(t.position() + (p - Middle()));
}

void Clipping::Settle() {
    settled_ = true;
    age_ = 0.0f;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) gameObject().engine().Destroy(body);
    // A hanging tip topples: its thinnest side turns up, so its length and
    // breadth lie level, where its middle came down, its lowest point a
    // hair's breadth above what it landed on.
    engine::Transform& t = transform();
    auto* f = gameObject().GetComponent<engine::MeshFilter>();
    const std::vector<engine::Vec3> none;
    const std::vector<engine::Vec3>& verts = f && f->sharedMesh() ? f->sharedMesh()->vertices : none;
    auto extremes = [&](engine::Vec3& lo, engine::Vec3& hi) {
        lo = hi = Middle();
        bool first = true;
        for (const engine::Vec3& v : verts) {
            const engine::Vec3 w = t.TransformPoint(v);
            if (first || w.y < lo.y) lo = w;
            if (first || w.y > hi.y) hi = w;
            first = false;
        }
    };
    const engine::Vec3 mid = Middle();
    const engine::Vec3 n = Thinnest(verts, t);
    if (n.sqrMagnitude() > 0.5f) {
        const engine::Vec3 up = n.y < 0.0f ? -n : n;
        t.SetRotation(engine::Quat::FromToRotation(up, engine::Vec3{0, 1, 0}) * t.rotation());
    }
    PutMiddleAt(mid);
    engine::Vec3 lo, hi;
    extremes(lo, hi);
    restMiddle_ = Middle() + engine::Vec3{0, restY_ + 0.002f - lo.y, 0};
    PutMiddleAt(restMiddle_);
}

void Clipping::BeginFade() {
    if (fadeAge_ >= 0.0f) return;
    fadeAge_ = 0.0f;
    if (!inLive_) return;
    LiveTips& live = Live();
    ++live.fading;
    // The first calm tip may be this one: those fading from there on are passed by.
    while (live.calmFrom < live.tips.size() && live.tips[live.calmFrom]->fading()) ++live.calmFrom;
}

void Clipping::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    if (!settled_) {
        if (transform().position().y + lowest_ <= restY_) Settle();
        else if (age_ >= longestFall) BeginFade();
    } else if (age_ >= restSeconds) {
        BeginFade();
    }
    if (fadeAge_ < 0.0f) return;
    fadeAge_ += dt;
    const float left = fadeSeconds > 0.0f ? 1.0f - fadeAge_ / fadeSeconds : 0.0f;
    if (left <= 0.0f) {
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    // It shrinks toward its own middle, not toward the scalp it grew from.
    const engine::Vec3 mid = settled_ ? restMiddle_ : Middle();
    transform().SetLocalScale(scale_ * left);
    PutMiddleAt(mid);
}

}  // namespace salon
