#pragma once
// The customer's head: a skin-coloured sphere with eyes, pupils, eyelids,
// brows and a mouth drawn in vertex colours, and the five facial blend
// shapes the face component drives, in channel order: smile, blink, pain,
// wink, look left-right. The face looks along +z; the head's centre is the
// origin.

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

// Names of the five shapes, in channel order.
inline constexpr const char* kFaceShapeNames[5] = {"smile", "blink", "pain", "wink", "lookLeftRight"};

engine::MeshPtr BuildHeadMesh(const HeadLook& look = {});

}  // namespace salon::content
