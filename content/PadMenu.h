#pragma once
// A game controller in a menu: the d-pad or the left stick moves a frame
// from button to button (the nearest one that way), A taps the framed one
// and B taps `back` when it shows. Only buttons a tap at their middle would
// reach take the frame, so a panel over the menu keeps it to its own. The
// frame shows from the first push and goes when the screen is touched.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace salon::content {

class PadMenu : public engine::Component {
public:
    static constexpr int kTapFinger = 44;

    engine::Ref<engine::Button> first;  // framed first, when it can be
    // Else the last of these that can be (the newest level open); else the
    // button nearest the middle of the screen.
    std::vector<engine::Ref<engine::Button>> firsts;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::RectTransform> frame;  // drawn around the framed button

    engine::Button* framed() const { return framed_.get(); }

    void Update() override;
    void OnDisable() override;

private:
    bool Reachable(const engine::Button* b) const;
    void Move(engine::Vec2 way);
    void Tap(engine::Button* b);
    void PlaceFrame();

    engine::Ref<engine::Button> framed_;
    bool inUse_ = false;
    int tapFrames_ = 0;
    float repeat_ = 0;  // seconds until a held direction moves again
};

}  // namespace salon::content
