#pragma once
// A hint under a text field that lights up when the field refuses a key
// (a line break, a control character, one letter too many), then calms
// down again over a second.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace salon::content {

class RefusalHint : public engine::Component {
public:
    engine::Ref<engine::Text> hint;
    engine::Color calm = engine::Color::black();
    engine::Color alarm = engine::Color::white();

    void Flash();
    float glow() const { return glow_; }
    void LateUpdate() override;

private:
    float glow_ = 0;
};

}  // namespace salon::content
