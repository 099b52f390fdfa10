#pragma once
// The splash: plays the studio's intro video over a black screen, then sends
// a returning player to the main menu and a first-time player straight into
// level 1, loading the level behind a filling bar.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace salon {

class splashscreen : public engine::Component {
public:
    // The video the splash plays, a file of the app's media folder.
    static constexpr const char* kVideo = "VLTSPLASH.mp4";

    engine::Ref<engine::Image> loadingFillBar;
    engine::Ref<engine::GameObject> Loading;

    void Start() override;

private:
    engine::Sequence Run();
    engine::Sequence LoadGamePlay();
};

}  // namespace salon
