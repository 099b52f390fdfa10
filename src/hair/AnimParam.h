#pragma once
// One saved animator parameter: its kind, its name and the value it had.

#include <string>

#include "engine/anim/Animator.h"

namespace salon {

struct AnimParam {
    engine::AnimatorControllerParameterType type = engine::AnimatorControllerParameterType::Float;
    std::string paramName;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;
};

}  // namespace salon
