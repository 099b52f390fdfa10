#pragma once
// Keeps the animator's parameters across hiding: the animator goes back to
// its defaults when its object is shown again, so the values are saved on
// disable and written back on enable.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/hair/AnimParam.h"

namespace salon {

class PreserveAnimatorOnDisable : public engine::Component {
public:
    void Start() override;
    void OnDisable() override;
    void OnEnable() override;

    const std::vector<AnimParam>& saved() const { return parameters; }

private:
    engine::Ref<engine::Animator> animator;
    std::vector<AnimParam> parameters;
};

}  // namespace salon
