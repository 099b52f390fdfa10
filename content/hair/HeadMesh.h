#pragma once
// The customer's head, modelled: a skull narrowing to a jaw and chin, a
// nose, ears, eyes (white eyeballs, iris, pupil, an upper lid that closes
// over each), brows and lips, coloured by vertex (the material stays
// white, so the skin tone is the look's own), and the five facial blend
// shapes the face component drives, in channel order: smile, blink, pain
// (a wince), wink, look left-right. The face looks along +z; the head's
// centre is the origin; `radius` is half its width.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace salon::content {

struct HeadLook {
    float radius = 0.11f;
    engine::Color skin{0.93f, 0.76f, 0.64f, 1.0f};
    engine::Color eyes{0.25f, 0.45f, 0.30f, 1.0f};
    engine::Color lips{0.72f, 0.30f, 0.32f, 1.0f};
    engine::Color brows{0.22f, 0.15f, 0.10f, 1.0f};
};

// The skull is an egg this much taller than it is wide.
inline constexpr float kSkullHeight = 1.12f;

// The point of the skull's surface (the head's centre at the origin, the
// face along +z) seen from the centre in `direction`; the hair's roots sit
// there. Below the cheekbones it follows the jaw.
engine::Vec3 SkullPoint(const engine::Vec3& direction, float radius);

// Names of the five shapes, in channel order.
inline constexpr const char* kFaceShapeNames[5] = {"smile", "blink", "pain", "wink", "lookLeftRight"};

engine::MeshPtr BuildHeadMesh(const HeadLook& look = {});

}  // namespace salon::content
