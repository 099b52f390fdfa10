// The level selection: ten level buttons in two rows, each under a padlock
// until it is open, the coins and the sound in the top right, the way back in
// the top left, and the video that opens the next level along the bottom.
// The screen opens from black and goes back to the menu through black.

#include <string>

#include "content/audio/GameAudio.h"
#include "content/menus/MenuPieces.h"
#include "content/menus/MenuScenes.h"
#include "content/screen/ControlNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "src/frontend/EnvoirnmentSelection.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "src/gameplay/Manager.h"

namespace salon::content {

using engine::Button;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec3;

namespace {

// A level button: its number, and inside it the lock whose first child is
// the padlock over the face.
GameObject* LevelButton(Engine& e, Transform* grid, int level, Vec3 at, EnvoirnmentSelection* screen) {
    Button* b = MakeButton(e, ControlNames::LevelButton(level), grid, {150, 150}, {at.x, at.y}, kCentre, kTeal,
                           std::to_string(level), 64);
    b->interactable = false;
    b->onClick += engine::bind(screen, &EnvoirnmentSelection::playSound);
    const Ref<EnvoirnmentSelection> ref(screen);
    b->onClick.AddListener([ref, level] {
        if (ref) ref->Level(level);
    });
    GameObject* lock = Node(e, ControlNames::Lock, &b->gameObject().transform(), {150, 150}, {0, 0}, kCentre);
    Image* padlock = Card(e, ControlNames::Padlock, &lock->transform(), {150, 150}, {0, 0}, kCentre,
                          {0.16f, 0.10f, 0.18f, 1.0f}, 45);
    padlock->raycastTarget = false;
    Picture(e, "PadlockIcon", &padlock->gameObject().transform(), {70, 70}, {0, 0}, kCentre, IconSprite(Icon::Lock),
            kGold)
        ->raycastTarget = false;
    return lock;
}

}  // namespace

void BuildLevelSelectionScene(Engine& e) {
    const GameAudio& audio = GameAudio::Get();
    e.CreateObject("Global")->AddComponent<Global>();

    GameObject* screenObj = e.CreateObject("LevelSelection");
    auto* source = screenObj->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = 0.5f;
    auto* es = screenObj->AddComponent<EnvoirnmentSelection>();
    es->buttonClip = audio.buttonClick;
    es->bgm = audio.music;
    es->volOn = IconSprite(Icon::SoundOn);
    es->volOff = IconSprite(Icon::SoundOff);

    engine::Canvas* canvas = ScreenCanvas(e, "LevelSelectionCanvas", 0);
    Transform* root = &canvas->transform();
    Backdrop(e, root);

    // ----- the top bar
    Button* back = RoundButton(e, ControlNames::BackButton, root, 80, {24, -24}, kTopLeft, Icon::ArrowLeft);
    back->onClick += engine::bind(es, &EnvoirnmentSelection::playSound);
    back->onClick += engine::bind(es, &EnvoirnmentSelection::Back);
    engine::Text* heading = Label(e, "Heading", root, "Choose a Level", {560, 80}, {0, -30}, kTop, 50,
                                  {0.99f, 0.94f, 0.86f, 1}, TextAnchor::MiddleCenter, true);
    es->positionTweenObjects.emplace_back(SlideIn(&heading->gameObject(), {0, 120, 0}, {0, -30, 0}, 0.5f));
    Image* volumeIcon = nullptr;
    Button* volume =
        RoundButton(e, ControlNames::LevelVolume, root, 80, {-24, -24}, kTopRight, Icon::SoundOn, kGlass, &volumeIcon);
    // The sound button shows its state on its icon; the disc stays.
    volume->targetGraphic = Ref<engine::Graphic>(volumeIcon);
    volume->onClick += engine::bind(es, &EnvoirnmentSelection::playSound);
    volume->onClick += engine::bind(es, &EnvoirnmentSelection::VolumeOffOn);
    es->Volume = Ref<Button>(volume);
    Image* purse = Card(e, "Purse", root, {200, 72}, {-120, -28}, kTopRight, kGlass, 36, {1, 1, 1, 0.25f}, 3);
    purse->raycastTarget = false;
    Picture(e, "PurseCoin", &purse->gameObject().transform(), {52, 52}, {12, 0}, {0, 0.5f}, IconSprite(Icon::Coin))
        ->raycastTarget = false;
    es->Coins.emplace_back(Label(e, ControlNames::CoinText, &purse->gameObject().transform(), "0", {120, 60}, {-14, 0},
                                 {1, 0.5f}, 34, Color::white(), TextAnchor::MiddleRight, true));

    // ----- the levels
    GameObject* grid = Node(e, "Levels", root, {846, 324}, {0, -4}, kCentre);
    for (int level = 1; level <= Manager::kLastLevel; ++level) {
        const int col = (level - 1) % 5, row = (level - 1) / 5;
        const Vec3 at{-348.0f + 174.0f * static_cast<float>(col), 87.0f - 174.0f * static_cast<float>(row), 0};
        es->locks.emplace_back(LevelButton(e, &grid->transform(), level, at, es));
    }
    es->positionTweenObjects.emplace_back(SlideIn(grid, {0, -600, 0}, {0, -4, 0}, 0.5f));

    Button* watch = MakeButton(e, ControlNames::WatchToUnlock, root, {660, 82}, {0, 26}, kBottom, kGold,
                               "Watch a video to open the next level", 26, IconSprite(Icon::Video));
    watch->onClick += engine::bind(es, &EnvoirnmentSelection::playSound);
    watch->onClick += engine::bind(es, &EnvoirnmentSelection::WatchVideoToUnlockLevel);
    es->WathBtn = Ref<GameObject>(&watch->gameObject());

    Image* bar = nullptr;
    es->loading = Ref<GameObject>(
        LoadingPanel(e, ControlNames::LevelLoading, root, "Opening the salon...", ControlNames::LevelLoadingBar, &bar));
    es->lodingBar = Ref<Image>(bar);
    KeepBelowTopBanner(root);
    std::vector<Button*> levels;
    for (const auto& lock : es->locks)
        if (lock)
            if (auto* b = lock->GetComponentInParent<Button>()) levels.push_back(b);
    AddPadMenu(e, root, nullptr, back, levels);

    // ----- the screen opens from black: the fader fades this image out. It
    // lets touches through, so the buttons answer as soon as they show.
    engine::Canvas* cover = ScreenCanvas(e, "SceneFade", 999);
    Image* black = Picture(e, "SceneFadeImage", &cover->transform(), {0, 0}, {0, 0}, kCentre, nullptr, Color::black());
    Rt(&black->gameObject())->Stretch();
    black->raycastTarget = false;
    auto* fade = e.CreateObject("Fader")->AddComponent<Fade>();
    fade->fImg = Ref<Image>(black);
}

}  // namespace salon::content
