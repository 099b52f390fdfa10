#pragma once
// Small comparison and layer routines shared by the hands, the hair work and
// the kitchen actions.

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace salon {

class GeneralMethods {
public:
    // True when the angle between the two rotations, in degrees, is at most threshold.
    static bool CompareRotation(const engine::Quat& a, const engine::Quat& b, float threshold);
    // True when the two points are at most threshold apart.
    static bool ComparePosition(const engine::Vec3& a, const engine::Vec3& b, float threshold);
    // True unless the two values are more than threshold apart.
    static bool SharpApproximation(float a, float b, float threshold);
    // Puts the object on the named layer, and every descendant too when asked.
    // An unknown layer name is reported and changes nothing.
    static void ChangeLayer(engine::GameObject& obj, std::string_view layer, bool ApplyOnChildren);
};

}  // namespace salon
