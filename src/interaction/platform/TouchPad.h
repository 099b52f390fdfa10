#pragma once
// An on-screen swipe area: while a finger that began on it moves, two named
// axes carry the finger's movement this frame in pixels times `sensitivity`
// ("TouchPad1" across, "TouchPad2" up and down). A still finger gives 0;
// lifting it hands the axes back to the input source.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

namespace salon {

class TouchPad : public engine::Selectable {
public:
    TouchPad() { transition = Transition::None; }

    float sensitivity = 1.0f;
    std::string horizontalAxisName = "TouchPad1";
    std::string verticalAxisName = "TouchPad2";

    bool held() const { return held_; }

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Release();
    engine::Vec2 moved_;
    bool held_ = false;
};

}  // namespace salon
