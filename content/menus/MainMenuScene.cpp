// The main menu: the title slides down, Play pops up in the middle (with the
// kitchen beside it when the game has one), the corners hold leaving, sound
// and settings, and the bottom-right corner slides out the outside pages.

#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/menus/MenuPieces.h"
#include "content/menus/MenuScenes.h"
#include "content/menus/PagesFile.h"
#include "content/menus/RewardOffer.h"
#include "content/screen/ControlNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "src/frontend/RemoveAppOpen.h"
#include "src/frontend/Global.h"
#include "src/frontend/Main_Menu.h"

namespace salon::content {

using engine::Button;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// Adds the scale tween to the object and returns it, so the caller can put it in the menu's
// scaleTweenObjects. The object grows from 0.4 of its size to full size. The delays passed below
// stagger the buttons: Play starts at 0.15 s, Kitchen at 0.22 s and the reward at 0.3 s.
engine::TweenScale* Pop(GameObject* o, float seconds, float delay = 0) {
    auto* t = o->AddComponent<engine::TweenScale>();
    t->from = {0.4f, 0.4f, 1};
    t->to = Vec3::one();
    t->duration = seconds;
    t->delay = delay;
    t->method = engine::Tween::Method::EaseOut;
    return t;
}

// A handler of the menu with the click sound before it.
void On(Button* b, Main_Menu* m, void (Main_Menu::*handler)()) {
    // Both listeners hang on the same click event, so the handler must be a Main_Menu member
    // without arguments. Buttons that call something else add the sound themselves.
    b->onClick += engine::bind(m, &Main_Menu::buttonClickSound);
    b->onClick += engine::bind(m, handler);
}

// Reads back the place the button was laid out at, so a slide can end there without repeating the
// numbers. The anchoring must already be done when this is called.
Vec3 At(Button* b) {
    const Vec2 p = Rt(&b->gameObject())->anchoredPosition;
    return {p.x, p.y, 0};
}

// A card row: a label on the left, the control on the right.
void RowLabel(Engine& e, Transform* card, const std::string& text, float y) {
    // The object's name is built from the text, so two rows on a card need different texts to keep
    // their names apart. The label sits 170 left of the card's middle, and the controls sit 140
    // right of it.
    Label(e, "Row" + text, card, text, {260, 64}, {-170, y}, kTop, 30, kInk, TextAnchor::MiddleLeft, true);
}

}  // namespace

// Builds the whole menu around one Main_Menu component: buttons call its handlers, and its fields
// receive the tweens, panels and dropdowns it works with. The pages are loaded first because
// everything else depends on that succeeding.
void BuildMainMenuScene(Engine& e) {
    OutsidePages pages;
    std::string error;
    // A bad pages file ends the start here: the error is logged, the engine is told to quit, and
    // the return comes before any object of the scene is created.
    if (!LoadPages(DefaultPagesFile(), pages, error)) {
        engine::Log::Error("salon: cannot start: " + error);
        e.Quit();
        return;
    }
    const GameAudio& audio = GameAudio::Get();
    e.CreateObject("Global")->AddComponent<Global>();

    GameObject* menuObj = e.CreateObject("MainMenu");
    auto* source = menuObj->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = 0.5f;
    auto* m = menuObj->AddComponent<Main_Menu>();
    m->buttonClip = audio.buttonClick;
    m->bgm = audio.music;
    m->volOn = IconSprite(Icon::SoundOn);
    m->volOff = IconSprite(Icon::SoundOff);
    m->pages = pages;

    engine::Canvas* canvas = ScreenCanvas(e, "MainMenuCanvas", 0);
    Transform* root = &canvas->transform();
    Backdrop(e, root);

    // ----- the title and the way in
    GameObject* title = Title(e, root, {0, -36});
    m->positionTweenObjects.emplace_back(SlideIn(title, {0, 230, 0}, {0, -36, 0}, 0.6f));
    // The layout depends on whether a Kitchen scene is registered. With one, Play moves to x =
    // -180 and Kitchen goes to 180; at 320 wide each, they leave a gap of 40 between them. Without
    // one, Play stays centred at 0.
    const bool kitchen = e.scenes().Has("Kitchen");
    Button* play = MakeButton(e, ControlNames::PlayButton, root, {320, 110}, {kitchen ? -180.0f : 0.0f, -20}, kCentre,
                              kTeal, "Play", 46, IconSprite(Icon::Play));
    On(play, m, &Main_Menu::Play);
    m->scaleTweenObjects.emplace_back(Pop(&play->gameObject(), 0.35f, 0.15f));
    if (kitchen) {
        Button* cook = MakeButton(e, ControlNames::KitchenButton, root, {320, 110}, {180, -20}, kCentre, kGold,
                                  "Kitchen", 46, IconSprite(Icon::Pot));
        cook->onClick += engine::bind(m, &Main_Menu::buttonClickSound);
        // This loads the scene directly instead of going through Main_Menu, so On does not fit.
        // The lambda holds the engine by reference, which must therefore outlive the button.
        cook->onClick.AddListener([&e] { e.scenes().Load("Kitchen"); });
        m->scaleTweenObjects.emplace_back(Pop(&cook->gameObject(), 0.35f, 0.22f));
    }
    Button* reward = MakeButton(e, ControlNames::RewardButton, root, {360, 80}, {0, -150}, kCentre, kGold, "Free Level",
                                30, IconSprite(Icon::Video));
    // The offer lives on the reward button's own object and gets the menu through a Ref. Its
    // Clicked belongs to RewardOffer, not Main_Menu, so the click sound is bound by hand.
    auto* offer = reward->gameObject().AddComponent<RewardOffer>();
    offer->menu = Ref<Main_Menu>(m);
    reward->onClick += engine::bind(m, &Main_Menu::buttonClickSound);
    reward->onClick += engine::bind(offer, &RewardOffer::Clicked);
    m->scaleTweenObjects.emplace_back(Pop(&reward->gameObject(), 0.35f, 0.3f));

    // ----- corners: leave (top left), sound and settings (top right)
    Button* exit = RoundButton(e, ControlNames::ExitButton, root, 80, {24, -24}, kTopLeft, Icon::Power);
    On(exit, m, &Main_Menu::Back);
    // RoundButton fills this in with the icon it creates. The variable is used again for the
    // settings card's sound button, so each icon must be stored in its targetGraphic before the
    // next call overwrites it.
    Image* volumeIcon = nullptr;
    Button* volume =
        RoundButton(e, ControlNames::MenuVolume, root, 80, {-116, -24}, kTopRight, Icon::SoundOn, kGlass, &volumeIcon);
    // The sound buttons show their state on their icons; the discs stay.
    volume->targetGraphic = Ref<engine::Graphic>(volumeIcon);
    On(volume, m, &Main_Menu::VolumeOffOn);
    Button* settings = RoundButton(e, ControlNames::SettingsButton, root, 80, {-24, -24}, kTopRight, Icon::Gear);
    On(settings, m, &Main_Menu::Settings);
    // Each corner button starts 140 above its resting place and keeps its x: the exit button goes
    // from (24, 116) to (24, -24). Both At calls are arguments, so they are read before SlideIn
    // can touch the button.
    for (Button* b : {exit, volume, settings})
        m->positionTweenObjects.emplace_back(SlideIn(&b->gameObject(), At(b) + Vec3{0, 140, 0}, At(b), 0.45f, 0.1f));

    // ----- the slide-out column of outside pages over the bottom-right corner
    Button* more = RoundButton(e, ControlNames::MoreButton, root, 80, {-24, 24}, kBottomRight, Icon::More);
    On(more, m, &Main_Menu::Slider);
    struct Page {
        const char* name;
        Icon icon;
        void (Main_Menu::*handler)();
    };
    // The order matters: entry 0 must stay the rate button, because the loop treats index 0
    // differently. A new entry also needs the loop's bound of 5 raised.
    const Page outside[] = {{ControlNames::RateButton, Icon::Star, &Main_Menu::RateUs},
                            {ControlNames::MoreAppsButton, Icon::Bag, &Main_Menu::MoreApps},
                            {ControlNames::VideoChannelButton, Icon::Video, &Main_Menu::YouTube},
                            {ControlNames::SocialButton, Icon::Globe, &Main_Menu::FaceBook},
                            {ControlNames::SecondSocialButton, Icon::Camera, &Main_Menu::GPlus}};
    Button* rate = nullptr;
    for (int k = 0; k < 5; ++k) {
        // Stacks the buttons upwards above the More button: k = 0 gives y = 108 and k = 4 gives
        // 444. A step of 84 with buttons of 72 leaves 12 between neighbours.
        const float y = 24 + 84.0f * static_cast<float>(k + 1);
        // Pushed in past the right edge until the column slides out.
        Button* b = RoundButton(e, outside[k].name, root, 72, {140, y}, kBottomRight, outside[k].icon, kPlum);
        On(b, m, outside[k].handler);
        // Each but the rate card leaves for a page outside the game.
        if (k > 0) b->gameObject().AddComponent<RemoveAppOpen>();
        // The resting x of -28 puts these 72-wide buttons on the same centre line as the 80-wide
        // More button at -24, 64 in from the right edge. Each starts 0.04 s after the one below
        // it, so the last begins at 0.16 s.
        auto* t = SlideIn(&b->gameObject(), {140, y, 0}, {-28, y, 0}, 0.3f, 0.04f * static_cast<float>(k));
        // These tweens go into their own list, apart from positionTweenObjects, so the menu can
        // run the column separately from the opening slides.
        m->SliderElements.emplace_back(t);
        if (k == 0) rate = b;
    }

    // ----- the rate card, opened from the column's first button
    Transform* card = nullptr;
    // ModalCard returns the whole panel and writes its inner card to `card`. The same variable
    // serves every later panel, so a panel's contents must be added before the next ModalCard
    // call.
    GameObject* ratePanel = ModalCard(e, ControlNames::RatePanel, root, {640, 340}, "Enjoying the salon?", &card);
    Label(e, "RateText", card, "A few stars on the store help other players find it.", {560, 90}, {0, -100}, kTop, 28,
          kInk, TextAnchor::MiddleCenter);
    Button* rateNow = MakeButton(e, ControlNames::RateNow, card, {250, 84}, {-140, 36}, kBottom, kTeal, "Rate Now", 30,
                                 IconSprite(Icon::Star));
    // The column's star button was given no RemoveAppOpen, since it only brings up this card; the
    // button that goes on from here carries it instead.
    rateNow->gameObject().AddComponent<RemoveAppOpen>();
    Button* rateLater = MakeButton(e, ControlNames::RateLater, card, {250, 84}, {140, 36}, kBottom, kPlum, "Later", 30);
    On(rateNow, m, &Main_Menu::Rate_yes);
    On(rateLater, m, &Main_Menu::Later);
    const Ref<GameObject> rateRef(ratePanel);
    // Main_Menu is given no reference to this panel, so the scene opens and closes it with
    // listeners of its own. They hold a Ref and test it, so a click does nothing to a panel that
    // is gone.
    rate->onClick.AddListener([rateRef] {
        if (rateRef) rateRef->SetActive(true);
    });
    // Either answer closes the card, in addition to the handler added by On above.
    for (Button* b : {rateNow, rateLater})
        b->onClick.AddListener([rateRef] {
            if (rateRef) rateRef->SetActive(false);
        });

    // ----- settings: a dim whose first child, the card, slides up
    m->SettingsPanel = Ref<GameObject>(ModalCard(e, ControlNames::SettingsPanel, root, {660, 480}, "Settings", &card));
    // The card comes from 760 below its place. Unlike the title's slide, this tween is not put in
    // any of the menu's lists.
    SlideIn(&card->gameObject(), {0, -760, 0}, {0, 0, 0}, 0.35f);
    RowLabel(e, card, "Sound", -110);
    // At 72 high, this button is 8 taller than its label and placed 4 higher, which keeps the two
    // level with each other.
    Button* settingsVolume =
        RoundButton(e, ControlNames::SettingsVolume, card, 72, {140, -106}, kTop, Icon::SoundOn, kPlum, &volumeIcon);
    settingsVolume->targetGraphic = Ref<engine::Graphic>(volumeIcon);
    On(settingsVolume, m, &Main_Menu::VolumeOffOn);
    RowLabel(e, card, "Picture", -196);
    // The order of the options is the meaning of the index: 0 is High here and Native in the list
    // below. MakeDropdown starts both at 0, so reordering them changes what an index stands for.
    engine::Dropdown* quality =
        MakeDropdown(e, ControlNames::QualityDropDown, card, {280, 64}, {140, -196}, kTop, {"High", "Medium", "Low"});
    RowLabel(e, card, "Screen size", -282);
    engine::Dropdown* resolution = MakeDropdown(e, ControlNames::ResolutionDropDown, card, {280, 64}, {140, -282}, kTop,
                                                {"Native", "854 x 480", "1024 x 600", "1280 x 800"});
    m->QDropDown = Ref<engine::Dropdown>(quality);
    m->RDropDown = Ref<engine::Dropdown>(resolution);
    const Ref<Main_Menu> menuRef(m);
    // The new index is dropped because the handler takes no argument; the menu has the dropdown
    // itself through QDropDown. The listener is added after MakeDropdown has set the first value,
    // so building the scene does not trigger it.
    quality->onValueChanged.AddListener([menuRef](int) {
        if (menuRef) menuRef->QualitySetting();
    });
    resolution->onValueChanged.AddListener([menuRef](int) {
        if (menuRef) menuRef->ResolutionSetting();
    });
    Button* close = MakeButton(e, ControlNames::SettingsClose, card, {240, 80}, {0, 34}, kBottom, kTeal, "Done", 32,
                               IconSprite(Icon::Check));
    On(close, m, &Main_Menu::SeetingsCancel);
    // Both sound buttons run the same VolumeOffOn, so the menu needs both here to keep their icons
    // in step.
    m->Volume = {Ref<Button>(volume), Ref<Button>(settingsVolume)};

    // ----- the first visit's note
    m->NotePenal = Ref<GameObject>(ModalCard(e, ControlNames::NotePanel, root, {720, 420}, "Welcome!", &card));
    Label(e, "NoteText", card,
          "Customers are waiting in your salon. Give each one the haircut they ask for before the clock runs out. "
          "Your progress, coins and settings are kept on this computer.",
          {640, 190}, {0, -96}, kTop, 28, kInk, TextAnchor::UpperCenter);
    Button* noteOk = MakeButton(e, ControlNames::NoteOk, card, {240, 84}, {0, 34}, kBottom, kTeal, "OK", 34);
    On(noteOk, m, &Main_Menu::HideNote);

    // ----- leaving
    m->ExitPanel = Ref<GameObject>(ModalCard(e, ControlNames::ExitPanel, root, {620, 340}, "Leave the salon?", &card));
    Label(e, "ExitText", card, "Your progress and coins are saved.", {560, 70}, {0, -100}, kTop, 28, kInk,
          TextAnchor::MiddleCenter);
    Button* yes = MakeButton(e, ControlNames::ExitYes, card, {240, 84}, {-140, 36}, kBottom, kCoral, "Quit", 32,
                             IconSprite(Icon::Power));
    Button* no = MakeButton(e, ControlNames::ExitNo, card, {240, 84}, {140, 36}, kBottom, kTeal, "Stay", 32);
    On(yes, m, &Main_Menu::Yes);
    On(no, m, &Main_Menu::No);

    // No bar is asked for, so LoadingPanel returns early with just the scissors and the text,
    // already hidden.
    m->loading = Ref<GameObject>(LoadingPanel(e, ControlNames::MenuLoading, root, "Opening a new level..."));
    KeepBelowTopBanner(root);
    // The pad starts from Play, and its back button is the exit panel's Stay.
    AddPadMenu(e, root, play, no);
}

}  // namespace salon::content
