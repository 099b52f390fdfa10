#pragma once
// Shows a text's backing only while the text has something to say: the
// dialogue bar stays out of the way of play until a line is typed on it.
// Sits beside the backing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace salon::content {

class QuietBar : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> backing;

    void LateUpdate() override;
};

}  // namespace salon::content
