#pragma once
// One frame of drawing as plain records: what the drawing backend needs to
// know about the scene, and nothing of components or objects. FrameBuilder
// fills a RenderFrame from the render world each drawn frame; the backend
// draws it and keeps its GPU copies keyed by a record's id and version
// numbers, so a scene that does not change uploads nothing.
//
// A frame is kept and refilled in place, so a steady scene draws without
// allocating. Records point at meshes and materials the scene holds: they
// are good for the frame they were built in, until the scene next runs.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Draw statistics are kept per camera; the backend only compares the address.
class Camera;

// A renderer's mesh with its materials.
struct MeshDraw {
    enum Flags : uint32_t {
        // Drawn with its own buffers, never merged with others: a mesh the
        // CPU rebuilds (blend shapes), or a mirror.
        kOwnBuffers = 1u << 0,
        // The surface shows the scene reflected about its plane.
        kMirror = 1u << 1,
    };

    uint64_t id = 0;                      // the renderer's draw id: never reused
    const Mesh* mesh = nullptr;           // in local space; null draws nothing
    const MeshPtr* sharedMesh = nullptr;  // the mesh's owner when shared, so a cache can keep it
    uint64_t meshVersion = 0;
    const MaterialPtr* materials = nullptr;  // one per sub-mesh
    uint32_t materialCount = 0;
    uint32_t flags = 0;
    int layer = 0;
    uint64_t worldVersion = 0;  // moves whenever `world` changes
    Mat4 world;
};

// The scene seen from one place: a camera, or a camera's image in a mirror.
struct ViewDraw {
    const Camera* camera = nullptr;
    Mat4 viewProj;
    Vec3 eye;
    Vec3 right, up;  // world axes of the image, for particles facing it
    uint32_t mask = 0xffffffffu;
    bool reflection = false;
    float clip[4] = {0, 0, 0, 1};  // the world plane a reflection keeps
    uint64_t skipId = 0;           // a mesh left out (the mirror being drawn)
};

// A mirror's reflection for one camera, drawn into the mirror's own square
// texture before the camera's pass.
struct ReflectionDraw {
    uint64_t mirrorId = 0;  // the MeshDraw id of the mirror
    int size = 0;           // texture side in pixels
    Color background;
    ViewDraw view;
};

struct CameraDraw {
    enum class Clear : uint8_t { ColorAndDepth, Depth, Nothing };

    ViewDraw view;
    // Viewport in frame pixels, cut to the frame; empty draws nothing.
    int x = 0, y = 0, width = 0, height = 0;
    Clear clear = Clear::ColorAndDepth;
    Color background;
    uint32_t firstReflection = 0, reflectionCount = 0;  // in RenderFrame::reflections
};

// A picture of a few meshes drawn once into a texture of its own, before the
// cameras' passes; the texture shows it from then on, until its own pixels
// change. Its meshes are in RenderFrame::snapshotMeshes and nowhere else.
struct SnapshotDraw {
    TexturePtr target;  // drawn at its own size
    Color background;
    ViewDraw view;
    uint32_t firstMesh = 0, meshCount = 0;
};

// A particle effect: its particles in RenderFrame::particles, drawn as quads
// facing each view.
struct ParticleDraw {
    const Material* material = nullptr;  // null draws soft white dots
    int layer = 0;
    Vec3 origin;  // where the effect sorts among transparent surfaces
    uint32_t first = 0, count = 0;
};

struct ParticlePoint {
    Vec3 position;  // world space
    float size = 1;
    Color color;  // as drawn, fade applied
};

struct SceneLight {
    Vec3 direction{0, -1, 0};  // the way the light travels
    Vec3 color{0, 0, 0};       // colour times intensity; black when there is none
    Vec3 ambient{0.35f, 0.35f, 0.38f};
};

struct RenderFrame {
    std::vector<MeshDraw> meshes;     // in the render world's order
    std::vector<CameraDraw> cameras;  // in drawing order (by depth)
    std::vector<ReflectionDraw> reflections;
    std::vector<SnapshotDraw> snapshots;  // drawn before everything else
    std::vector<MeshDraw> snapshotMeshes;
    std::vector<ParticleDraw> effects;
    std::vector<ParticlePoint> particles;
    SceneLight light;
    bool mirrors = true;     // mirror surfaces show their reflections
    float sceneScale = 1.0f;  // the cameras draw at this share of the frame's side, stretched to it
    DrawList2D ui;           // the interface, drawn over every camera at the frame's own size

    // Empties every list and keeps what they hold room for.
    void Clear();
};

}  // namespace engine
