/*
 * Carries a pour from the pick to the last of the stream. The pick starts a watch that waits for
 * the lid's flag and then for pouring, and starts the stream. The stream moves through start,
 * middle and tail by changing one texture offset, and each frame of it drains the jug and lowers
 * the surface. The pouring flag links the parts: Pour sets it, an empty jug clears it, and both
 * the stream and the filling of a touched container obey it.
 */
#include "src/kitchen/LiquidCarrier.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "src/frontend/WarningText.h"
#include "src/kitchen/KitchenTrace.h"
#include "src/kitchen/Lid.h"
#include "src/kitchen/LiquidGrow.h"
#include "src/kitchen/LiquidSurface.h"

namespace salon {

using engine::Vec2;

namespace {

// Turns elapsed time into progress from 0 to 1: 0.25 seconds of 0.5 gives 0.5, and anything past
// the duration stays at 1.
float Fraction(float t, float duration) {
    // A stream phase without a usable length is over at once.
    if (!(duration > 0.0f)) return 1.0f;
    return std::clamp(t / duration, 0.0f, 1.0f);
}

// Without the exact end value, rounding could leave x just short of its limit and keep a stream
// loop running.
Vec2 LerpExact(Vec2 a, Vec2 b, float f) {
    // At the full fraction the end value itself, so "reached" tests hold.
    if (f >= 1.0f) return b;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

}  // namespace

void LiquidCarrier::Awake() {
    if (engine::MeshRenderer* r = streamMesh.get()) {
        streamMaterial = r->material();
        if (streamMaterial) textureOffset = streamMaterial->GetTextureOffset("_MainTex");
    }
    // The starting amount and surface height are the full marks that Drain measures against.
    initAmount = liquidAmount;
    if (LiquidSurface* s = surface.get()) initSurfacePosition = s->transform().localPosition();
    curSurfacePosition = initSurfacePosition;
    if (!source) source = gameObject().GetComponent<engine::AudioSource>();
}

void LiquidCarrier::ApplyOffset() {
    if (streamMaterial) streamMaterial->SetTextureOffset("_MainTex", textureOffset);
}

void LiquidCarrier::OnContainerPicked() {
    if (LiquidSurface* s = surface.get()) s->StartLevelSurface();
    // A watch from an earlier pick that never led to a pour would start a
    // second stream on the next pour and drain the jug twice as fast; the
    // new pick's watch replaces it.
    StopSequence(watch_);
    watch_ = StartSequence(PourWatch());
}

engine::Sequence LiquidCarrier::PourWatch() {
    co_await engine::Until([this] { return lid && lid->OverFlow; });
    co_await engine::Until([this] { return pouring; });
    StartSequence(Stream());
}

void LiquidCarrier::Pour(bool status) {
    pouring = status;
    // Lets a new pour from an empty jug be handled as empty again.
    if (status) emptyHandled_ = false;
    if (engine::GameObject* p = streamParticles.get()) p->SetActive(status);
    if (engine::AudioSource* s = source.get()) {
        if (status) s->Play();
        else s->Stop();
    }
    KitchenTrace(
        KitchenEvent("pour", status ? "flow" : "stop").Str("carrier", gameObject().name()).Num("left", liquidAmount));
}

engine::Sequence LiquidCarrier::Stream() {
    float t = 0.0f;
    // Moves x from 0 to the threshold: with a threshold and duration of 0.5, x is 0.25 after 0.25
    // seconds. If the pour stops early, the middle loop is skipped and the tail begins from the x
    // reached.
    while (textureOffset.x < middleThresholdValue && pouring) {
        textureOffset = LerpExact({0.0f, 0.0f}, {middleThresholdValue, textureOffset.y}, Fraction(t, streamStartSpeed));
        ApplyOffset();
        t += engine::Time::deltaTime();
        Drain(startDropAmnt);
        co_await engine::NextFrame();
    }
    while (pouring) {
        textureOffset.y += engine::Time::deltaTime() * StreamMiddleSpeed;
        ApplyOffset();
        Drain(middleDropAmnt);
        co_await engine::NextFrame();
    }
    t = 0.0f;
    // Each step starts from the current offset, not a fixed one, so the tail speeds up: from x
    // 0.5, a fraction of 0.5 gives 0.75, and a following 0.6 gives 0.9. The full fraction lands on
    // 1 and ends the loop.
    while (textureOffset.x < 1.0f) {
        textureOffset = LerpExact(textureOffset, {1.0f, 0.0f}, Fraction(t, streamEndSpeed));
        ApplyOffset();
        t += engine::Time::deltaTime();
        Drain(endDropAmnt);
        co_await engine::NextFrame();
    }
    // Back to zero, since the next stream's start phase runs only while x is below the threshold.
    textureOffset = {0.0f, 0.0f};
    ApplyOffset();
}

void LiquidCarrier::Drain(float rate) {
    if (liquidAmount > 0.0f) {
        liquidAmount -= rate * engine::Time::deltaTime();
    } else if (!emptyHandled_) {
        // The tail goes on calling Drain after the jug is empty; this flag keeps the stop and the
        // warning to one time per pour.
        emptyHandled_ = true;
        pouring = false;
        if (engine::GameObject* p = streamParticles.get()) p->SetActive(false);
        if (engine::AudioSource* s = source.get()) s->Stop();
        const LiquidGrow* target = LiquidWastageChecker.get();
        // With no target container set, running dry counts as wasted.
        const bool wasted = !target || target->filledAmount != 1.0f;
        if (wasted)
            if (WarningText* w = WarningText::warning.get()) w->ShowWarning("Oop! You Wasted All Milk.", 3.0f);
        KitchenTrace(KitchenEvent("pour", "empty").Str("carrier", gameObject().name()).Bool("wasted", wasted));
    }
    // The last step can take the amount slightly below zero, hence the clamp. With 0.5 left of 2,
    // full is 0.25 and the surface lies a quarter of the way up from the base; a zero starting
    // amount avoids the division and gives the base.
    const float full = initAmount > 0.0f ? std::clamp(liquidAmount / initAmount, 0.0f, 1.0f) : 0.0f;
    curSurfacePosition = engine::Vec3::Lerp(BasePosition, initSurfacePosition, full);
    if (LiquidSurface* s = surface.get()) {
        s->transform().SetLocalPosition(curSurfacePosition);
        if (engine::Transform* mesh = s->SurfaceMesh.get()) mesh->SetLocalPosition(curSurfacePosition);
    }
}

void LiquidCarrier::OnTriggerStay(engine::Collider& other) {
    // Filling follows the flag and not the visible stream, so the tail adds nothing to the
    // container.
    if (!pouring) return;
    if (LiquidGrow* grow = other.gameObject().GetComponent<LiquidGrow>()) grow->GrowLiquid();
}

}  // namespace salon
