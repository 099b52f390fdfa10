#pragma once
// The main menu's free-level button: it shows a rewarded video, and a video
// watched to its end pays the menu's reward (one more level open). The
// button is there only while an ad service is, since without one no video
// can be watched.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace salon {

class Main_Menu;

namespace content {

class RewardOffer : public engine::Component {
public:
    engine::Ref<Main_Menu> menu;

    void Clicked();
    void Start() override;
};

}  // namespace content
}  // namespace salon
