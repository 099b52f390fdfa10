/*
 * Builds the widgets of the ad service in code and hands them to it as refs. EnsureHouseAds makes
 * one canvas, fills it with hidden faces, a video screen and a countdown panel, then adds
 * AdsManagerWrapper to the canvas object and fills its fields. MakeFace gives the strip, the
 * rectangle and the interstitial card the same set of parts, so the service can treat them alike.
 * AddNativeCard stands apart: it draws one fixed advert on a caller's panel and does not touch the
 * canvas.
 */
#include "content/ads/HouseAds.h"

#include <string>

#include "content/ads/HouseFilms.h"
#include "content/screen/ControlNames.h"
#include "content/screen/Sprites.h"
#include "content/screen/Widgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ContentFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/AdsManagerWrapper.h"
#include "src/frontend/AdsUnitLoader.h"
#include "src/frontend/DummyBannerDontDestroy.h"
#include "src/frontend/GAManager.h"
#include "src/frontend/HandleNativeAd.h"
#include "src/frontend/RewardedInterPanel.h"

namespace salon::content {

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;

constexpr Color kShade{0.05f, 0.03f, 0.07f, 0.92f};
constexpr Color kBerry{0.50f, 0.24f, 0.50f, 1};

// The studio's promotions, shown in turn on every face.
std::vector<AdsManagerWrapper::HouseAdvert> Adverts() {
    // Order matters here: AddNativeCard shows entry 0, so whatever stands first is also the advert
    // on the native cards.
    return {
        {"Salon Kitchen", "Cook for the staff between haircuts", IconSprite(Icon::Pot), kTeal},
        {"Coin Pack", "Coins for every video you watch", IconSprite(Icon::Coin), kBerry},
        {"More From The Studio", "New styles, new customers, same chair", IconSprite(Icon::Scissors), kCoral},
    };
}

// A face: a rounded backing in the advert's colour, its picture, its title
// and its line, and the small "Ad" mark advertising carries.
AdsManagerWrapper::Face MakeFace(Engine& e, GameObject* root, float pictureSize, int titleSize, int textSize,
                                 bool across) {
    // The labels are made empty and the picture without a sprite, because a face is built before
    // an advert is chosen for it. The returned Face holds refs to the parts to fill in.
    AdsManagerWrapper::Face f;
    f.root = engine::Ref<GameObject>(root);
    Transform* t = &root->transform();
    auto* rt = Rt(root);
    // The layout below is worked out from this size, so the root must have its size before
    // MakeFace is called. The strip uses only the height, since its width comes from its anchors.
    const engine::Vec2 size = rt->sizeDelta;
    // The strip is a plain band; a card has rounded corners.
    Image* back = across ? Picture(e, root->name() + "Backing", t, {0, 0}, {0, 0}, kCentre, nullptr, Color::white())
                         : Card(e, root->name() + "Backing", t, size, {0, 0}, kCentre, Color::white(), 22);
    // Replaces the size given at creation, so the backing follows the root whatever its size. The
    // other parts hang from the backing and move with it.
    Rt(&back->gameObject())->Stretch();
    f.backing = engine::Ref<Image>(back);
    Transform* b = &back->gameObject().transform();
    Image* pic = nullptr;
    Text* title = nullptr;
    Text* text = nullptr;
    if (across) {
        pic = Picture(e, "AdPicture", b, {pictureSize, pictureSize}, {14, 0}, {0, 0.5f}, nullptr, Color::white());
        // With the strip's picture of 32 the title starts at 24 + 32 = 56 and, being 360 wide,
        // ends at 416, just short of the text at 400 + 32 = 432. Widening the title means moving
        // the text too.
        title = Label(e, "AdTitle", b, "", {360, size.y}, {24 + pictureSize, 0}, {0, 0.5f}, titleSize, Color::white(),
                      TextAnchor::MiddleLeft, true);
        text = Label(e, "AdText", b, "", {560, size.y}, {400 + pictureSize, 0}, {0, 0.5f}, textSize, Color::white(),
                     TextAnchor::MiddleLeft);
    } else {
        pic = Picture(e, "AdPicture", b, {pictureSize, pictureSize}, {0, -size.y * 0.12f}, kTop, nullptr,
                      Color::white());
        // Heights are shares of the card. On the 300 x 250 rectangle the title sits 250 * 0.30 =
        // 75 above the foot, and the text starts at 15 and is 18 * 2.8 = 50.4 high, so it ends at
        // 65.4, below the title.
        title = Label(e, "AdTitle", b, "", {size.x - 30, titleSize * 1.6f}, {0, size.y * 0.30f}, kBottom, titleSize,
                      Color::white(), TextAnchor::MiddleCenter, true);
        text = Label(e, "AdText", b, "", {size.x - 40, textSize * 2.8f}, {0, size.y * 0.06f}, kBottom, textSize,
                     Color::white(), TextAnchor::MiddleCenter);
    }
    for (Text* l : {title, text}) {
        // The size asked for becomes the upper limit, so long words shrink, down to 12, and short
        // ones do not grow beyond the design.
        l->bestFit = true;
        l->maxSize = l->fontSize;
        l->minSize = 12;
        Outlined(l);
    }
    pic->raycastTarget = false;
    f.picture = engine::Ref<Image>(pic);
    f.title = engine::Ref<Text>(title);
    f.text = engine::Ref<Text>(text);
    Text* mark = Label(e, "AdMark", b, "Ad", {44, 24}, {-8, -6}, kTopRight, 16, kInk, TextAnchor::MiddleCenter, true);
    mark->raycastTarget = false;
    root->SetActive(false);
    return f;
}

}  // namespace

void EnsureHouseAds(Engine& e) {
    // Scenes may call this freely: once an instance is there, nothing more is built, so no second
    // canvas appears.
    if (AdsManagerWrapper::Instance) return;
    engine::Canvas* canvas = ScreenCanvas(e, "HouseAds", 1000);
    GameObject& o = canvas->gameObject();
    Transform* root = &o.transform();
    o.AddComponent<DummyBannerDontDestroy>();
    o.AddComponent<GAManager>();
    o.AddComponent<AdsUnitLoader>();

    // Built hidden, then the service (which Awakes at once) finds them.
    GameObject* strip = engine::CreateUIObject(e, "TopBanner", root, {0, 40}, {0, 0});
    // Anchored to both top corners, the strip is as wide as the canvas although its own width is
    // 0. The pivot on its top edge makes its height of 40 hang downwards.
    Rt(strip)->SetAnchors({0, 1}, {1, 1});
    Rt(strip)->pivot = {0.5f, 1};
    AdsManagerWrapper::Face banner = MakeFace(e, strip, 32, 22, 18, true);
    AdsManagerWrapper::Face rect =
        MakeFace(e, Node(e, "RectBanner", root, {300, 250}, {0, 0}, kBottomRight), 96, 28, 18, false);

    Image* shade = Picture(e, "Interstitial", root, {0, 0}, {0, 0}, kCentre, nullptr, kShade);
    Rt(&shade->gameObject())->Stretch();
    Transform* s = &shade->gameObject().transform();
    AdsManagerWrapper::Face inter = MakeFace(e, Node(e, "InterstitialCard", s, {820, 500}, {0, -10}, kCentre), 200, 60,
                                             30, false);
    // MakeFace has hidden the card and made it the face's root. The card is switched on first and
    // only then is the root moved to the shade, so that showing the root brings up shade, card,
    // heading and close button together. In the other order this call would show the shade and
    // leave the card hidden.
    inter.root->SetActive(true);
    inter.root = engine::Ref<GameObject>(&shade->gameObject());
    Text* heading = Label(e, "InterstitialHeading", s, "", {600, 50}, {0, -16}, kTop, 34, Color::white(),
                          TextAnchor::MiddleCenter, true);
    engine::Button* close = MakeButton(e, ControlNames::AdClose, s, {150, 64}, {-20, -16}, kTopRight, kInk, "Close", 26);
    shade->gameObject().SetActive(false);

    Image* screen = Picture(e, "AdVideo", root, {0, 0}, {0, 0}, kCentre, nullptr, Color::black());
    Rt(&screen->gameObject())->Stretch();
    Transform* v = &screen->gameObject().transform();
    // Made before the seconds and the skip button, because later children of the same parent are
    // drawn over earlier ones.
    Image* picture = Picture(e, "AdVideoPicture", v, {0, 0}, {0, 0}, kCentre, nullptr, Color::white());
    Rt(&picture->gameObject())->Stretch();
    // A film whose shape differs from the screen's keeps its proportions, and the black behind it
    // fills the bars.
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    Text* seconds = Outlined(Label(e, "AdVideoSeconds", v, "", {320, 56}, {24, -16}, kTopLeft, 30, Color::white(),
                                   TextAnchor::MiddleLeft, true));
    engine::Button* skip =
        MakeButton(e, ControlNames::AdSkip, v, {170, 70}, {-20, -16}, kTopRight, kInk, "Skip", 28, IconSprite(Icon::Next));
    screen->gameObject().SetActive(false);

    Transform* card = nullptr;
    // ModalCard returns the whole panel and passes its inner card back through the last argument.
    // The contents go on the card, while the countdown component goes on the panel.
    GameObject* panel = ModalCard(e, ControlNames::AdCountdownPanel, root, {600, 320}, "Bonus Coins", &card);
    Text* msg = Label(e, "AdCountdown", card, "", {540, 60}, {0, -100}, kTop, 32, kInk, TextAnchor::MiddleCenter, true);
    Label(e, "AdCountdownText", card, "Watch a short video for 100 coins.", {540, 40}, {0, -150}, kTop, 24);
    engine::Button* no = MakeButton(e, ControlNames::AdNoThanks, card, {240, 80}, {0, 30}, kBottom, kPlum, "No Thanks", 28);
    auto* countdown = panel->AddComponent<RewardedInterPanel>();
    countdown->msg = engine::Ref<Text>(msg);
    no->onClick.AddListener([countdown] { countdown->Nothanks(); });

    // The service wakes inside AddComponent, before the assignments below, so its Awake cannot
    // count on these fields being filled.
    auto* ads = o.AddComponent<AdsManagerWrapper>();
    ads->adverts = Adverts();
    // Takes the films in list order, so a film added to HouseFilms joins the rotation here without
    // a change, as long as its file ships too.
    for (const HouseFilm& f : HouseFilms()) ads->videos.push_back(engine::ContentFolder::File(f.file));
    ads->banner = banner;
    ads->rect = rect;
    ads->interstitial = inter;
    ads->interstitialHeading = engine::Ref<Text>(heading);
    ads->interstitialClose = engine::Ref<engine::Button>(close);
    ads->videoScreen = engine::Ref<GameObject>(&screen->gameObject());
    ads->videoPicture = engine::Ref<Image>(picture);
    ads->videoSeconds = engine::Ref<Text>(seconds);
    ads->videoSkip = engine::Ref<engine::Button>(skip);
    ads->RewardPanel = engine::Ref<RewardedInterPanel>(countdown);
    // Capturing the raw pointer works because the button lies under the object that carries the
    // service, so the two go together.
    close->onClick.AddListener([ads] { ads->CloseInterstitial(); });
    skip->onClick.AddListener([ads] { ads->SkipVideo(); });
}

// The handler goes on the panel and not on the card, because the card starts hidden and a hidden
// object gets no updates with which to show itself.
GameObject* AddNativeCard(Engine& e, GameObject& panel, GameObject* onCard) {
    GameObject* cpAd = nullptr;
    // Must stay a copy: the list is a temporary that is gone after this line, and a reference into
    // it would dangle.
    const auto a = Adverts()[0];
    if (onCard) {
        Image* back = Picture(e, "NativeAd", &onCard->transform(), {0, 46}, {0, 0}, kBottom, nullptr, kShade);
        // Spans the width of the card along its foot, so the 0 given as width above means no inset
        // and the strip is 46 high.
        Rt(&back->gameObject())->SetAnchors({0, 0}, {1, 0});
        back->raycastTarget = false;
        cpAd = &back->gameObject();
    } else {
        Image* back = Card(e, "NativeAd", &panel.transform(), {240, 180}, {20, 0}, {0, 0.5f}, a.colour, 20);
        cpAd = &back->gameObject();
    }
    Transform* t = &cpAd->transform();
    if (onCard) {
        Picture(e, "NativeAdPicture", t, {34, 34}, {8, 0}, {0, 0.5f}, a.picture, Color::white())->raycastTarget = false;
        Text* line = Outlined(Label(e, "NativeAdText", t, "Ad: " + a.title + " - " + a.text, {420, 40}, {50, 0},
                                    {0, 0.5f}, 18, Color::white(), TextAnchor::MiddleLeft, true));
        // Keeps the advert on one line: instead of breaking, the words shrink from 18 down to 10
        // to fit the 420 available. The leading "Ad: " stands in for the corner mark that the
        // other form carries.
        line->wrap = false;
        line->bestFit = true;
        line->maxSize = 18;
        line->minSize = 10;
    } else {
        Picture(e, "NativeAdPicture", t, {72, 72}, {0, -14}, kTop, a.picture, Color::white())->raycastTarget = false;
        Outlined(Label(e, "NativeAdTitle", t, a.title, {220, 36}, {0, 52}, kBottom, 24, Color::white(),
                       TextAnchor::MiddleCenter, true));
        Outlined(Label(e, "NativeAdText", t, a.text, {220, 44}, {0, 8}, kBottom, 16, Color::white(),
                       TextAnchor::MiddleCenter));
        Label(e, "AdMark", t, "Ad", {40, 22}, {-6, -6}, kTopRight, 14, kInk, TextAnchor::MiddleCenter, true);
    }
    cpAd->SetActive(false);
    auto* handle = panel.AddComponent<HandleNativeAd>();
    handle->cpAd = engine::Ref<GameObject>(cpAd);
    return cpAd;
}

}  // namespace salon::content
