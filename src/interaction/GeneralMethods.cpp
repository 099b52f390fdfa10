/*
 * Tolerance tests for rotations, points and plain numbers, plus a layer change that resolves the
 * name to an index once and then walks the hierarchy with that index.
 */
#include "src/interaction/GeneralMethods.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/common/Layers.h"

namespace salon {

bool GeneralMethods::CompareRotation(const engine::Quat& a, const engine::Quat& b, float threshold) {
    return engine::Quat::Angle(a, b) <= threshold;
}

// A distance equal to the threshold still counts as close. A NaN distance gives false here, the
// opposite of SharpApproximation.
bool GeneralMethods::ComparePosition(const engine::Vec3& a, const engine::Vec3& b, float threshold) {
    return engine::Vec3::Distance(a, b) <= threshold;
}

bool GeneralMethods::SharpApproximation(float a, float b, float threshold) {
    // Written as "not beyond" so a NaN on either side compares as close
    // rather than keeping a caller's loop spinning on it.
    return !(threshold < std::fabs(a - b));
}

namespace {
void ApplyLayer(engine::GameObject& obj, int layer, bool children) {
    obj.SetLayer(layer);
    if (!children) return;
    // Only children with children of their own recurse; a leaf is set directly, so the whole
    // subtree still ends up on the layer.
    for (engine::Transform* child : obj.transform().children()) {
        if (child->childCount() > 0) ApplyLayer(child->gameObject(), layer, true);
        else child->gameObject().SetLayer(layer);
    }
}
}  // namespace

void GeneralMethods::ChangeLayer(engine::GameObject& obj, std::string_view layer, bool ApplyOnChildren) {
    const int index = Layers::Index(layer);
    // Checked before anything is touched, so an unknown name cannot leave the hierarchy half
    // changed.
    if (index < 0) {
        engine::Log::Error("ChangeLayer: no layer named '" + std::string(layer) + "' (object '" + obj.name() +
                           "'); layer left unchanged");
        return;
    }
    ApplyLayer(obj, index, ApplyOnChildren);
}

}  // namespace salon
