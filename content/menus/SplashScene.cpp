// The splash: black while the intro video plays over it, then, on a first
// start, the loading screen of level 1 with its filling bar.

#include "content/menus/MenuPieces.h"
#include "content/menus/MenuScenes.h"
#include "content/screen/ControlNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/frontend/Global.h"
#include "src/frontend/splashscreen.h"

namespace salon::content {

using engine::Engine;
using engine::Image;
using engine::Ref;

void BuildSplashScene(Engine& e) {
    e.CreateObject("Global")->AddComponent<Global>();
    engine::Canvas* canvas = ScreenCanvas(e, "SplashCanvas", 0);
    engine::Transform* root = &canvas->transform();
    Image* black = Picture(e, "SplashBlack", root, {0, 0}, {0, 0}, kCentre, nullptr, engine::Color::black());
    Rt(&black->gameObject())->Stretch();
    Image* bar = nullptr;
    engine::GameObject* loading = LoadingPanel(e, ControlNames::SplashLoading, root, "Opening the salon...",
                                               ControlNames::SplashLoadingBar, &bar);
    // The first start's loading screen sits on the menus' backdrop.
    engine::Transform* panel = &loading->transform();
    Image* backdrop = Backdrop(e, panel);
    backdrop->gameObject().transform().SetSiblingIndex(0);
    Label(e, "SplashTip", panel, "Tip: hold the pick button to take a tool from the trolley.", {900, 50}, {0, 60},
          kBottom, 26, {1, 1, 1, 0.8f});

    auto* splash = e.CreateObject("Splash")->AddComponent<splashscreen>();
    splash->loadingFillBar = Ref<Image>(bar);
    splash->Loading = Ref<engine::GameObject>(loading);
}

}  // namespace salon::content
