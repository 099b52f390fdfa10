#pragma once
// A view into the scene. Cameras draw in order of depth, each into its
// viewport rectangle (a fraction of the screen), showing the layers in its
// culling mask. Screen points are pixels from the bottom-left corner; their
// z is the distance in front of the camera in world units.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags : uint8_t {
    SolidColor,  // clear colour and depth to the background
    Depth,       // keep what earlier cameras drew, clear depth only
    Nothing,     // keep colour and depth
};

class Camera final : public Component {
public:
    ~Camera() override;

    // Authored settings.
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    uint32_t cullingMask = 0xffffffffu;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect{0, 0, 1, 1};  // normalised viewport

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras sorted by depth (stable for equal depths).
    static std::vector<Camera*> allCameras();

    // Viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;

    // World to the camera's OpenGL eye space (looking down -z).
    Mat4 worldToCameraMatrix() const;
    // The same for any pose: a camera at `position` turned by `rotation`.
    static Mat4 WorldToEye(const Vec3& position, const Quat& rotation);
    Mat4 projectionMatrix() const;
    // Both combined; the reflection of a mirror is drawn through a changed one.
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // A ray from the near plane through the screen point, direction unit length.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

    int32_t worldSlot = -1;

private:
    Mat4 ProjectionFor(float aspect) const;
};

}  // namespace engine
