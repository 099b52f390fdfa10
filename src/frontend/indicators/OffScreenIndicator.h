#pragma once
// The off-screen target indicator overlay. Each marked target gets one
// indicator of a kind: while the target is in view an icon floats over it,
// and while it is outside the view (or behind the camera) an arrow sits at
// the screen edge pointing toward it. Lives under a screen-space canvas;
// indicators are children of this component's object.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace salon {

class OffScreenIndicator : public engine::Component {
public:
    // The look of one kind of indicator. An empty sprite falls back to a
    // plain drawn arrow or ring, so a kind set up without art still shows.
    struct Style {
        engine::SpritePtr arrow;  // points along +x (to the right) when unrotated
        engine::SpritePtr icon;
        engine::Color color = engine::Color(1.0f, 0.85f, 0.1f, 1.0f);
        engine::Vec2 arrowSize{48, 48};
        engine::Vec2 iconSize{40, 40};
        engine::Vec3 iconOffset{0, 0.35f, 0};  // world units above the target
    };
    std::vector<Style> styles;
    // The camera the targets are seen through; empty means the main camera.
    engine::Ref<engine::Camera> viewCamera;
    // Arrows keep this far (screen pixels) from the screen edge.
    float edgeMargin = 36.0f;

    // Marks `target` with an indicator of `kind`; a target already marked is
    // re-marked with the new kind. Null targets are refused with a log line.
    void AddIndicator(engine::Transform* target, int kind);
    void RemoveIndicator(engine::Transform* target);
    void RemoveIndicatorsOfKind(int kind);
    void RemoveAllIndicators();

    // What an indicator shows now, for the play screen's tests and tools.
    struct View {
        bool exists = false;
        bool shown = false;
        bool onScreen = false;  // icon over the target; false: arrow at the edge
        int kind = -1;
        engine::Vec2 screenPoint;  // pixels from the bottom-left
        float angle = 0;           // arrow direction, degrees counter-clockwise from +x
    };
    View ViewOf(const engine::Transform* target) const;
    int count() const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Ref<engine::Transform> target;
        std::string targetName;  // kept for the trace after the target is gone
        int kind = 0;
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Image> image;
        View view;
    };
    const Style& StyleOf(int kind);
    void Place(Entry& entry, engine::Camera* camera);
    void Hide(Entry& entry);
    void Drop(Entry& entry, const char* why);
    std::vector<Entry> entries_;
    Style fallback_;
};

}  // namespace salon
