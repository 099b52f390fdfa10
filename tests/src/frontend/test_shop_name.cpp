// The salon's name: the camera flight to the sign and back, the dialog's
// submit, the name field's limits, the store keeping any name byte for
// byte, and the coin displays.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/CoinUpdate.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/Shop.h"
#include "src/frontend/ShopName.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

using engine::Prefs;
using engine::Quat;
using engine::Vec3;

// Runs the naming of the salon from end to end on a hand-built scene: a camera flies to the sign,
// a dialog slides in, typing changes the sign, and submitting stores the name and sends the camera
// back. Edits travel from the input field through its change event to ShopName, which updates the
// sign text and the submit button. Other tests take single parts of that path, namely the empty
// submit, the end of a flight, the field's limits and the store file. The last one covers coins,
// where Shop pays into the shared balance and the displays follow it.
constexpr float kFrame = 1.0f / 60.0f;

// Builds the whole naming scene by hand and keeps plain pointers to its parts. The engine owns the
// objects, so the pointers hold only for the length of one test.
class ShopNameTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        e.Build([&] {
            engine::Canvas* c = engine::CreateCanvas(e, "HUD");
            dialog = engine::CreateUIObject(e, "Dialog", &c->transform(), {600, 200}, {0, 0});
            tween = dialog->AddComponent<engine::TweenPosition>();
            // The dialog slides up 300 units in 0.3 s. The entry test relies on this length when
            // it checks the dialog just before and just after it has slid out.
            tween->from = {0, -300, 0};
            tween->to = {0, 0, 0};
            tween->duration = 0.3f;
            engine::GameObject* box = engine::CreateUIObject(e, "Field", &dialog->transform(), {400, 60}, {0, 0});
            field = box->AddComponent<engine::InputField>();
            field->characterLimit = 24;
            field->textComponent = engine::CreateText(e, "Typed", &box->transform(), "", {400, 60});
            submit = engine::CreateUIObject(e, "Save", &dialog->transform(), {100, 60})->AddComponent<engine::Button>();
            submit->interactable = false;  // as the scene sets it
            dialog->SetActive(false);
            sign = engine::CreateText(e, "Sign", &c->transform(), "", {400, 60});
            engine::GameObject* camObj = e.CreateObject("NameCamera");
            cam = &camObj->transform();
            // The naming camera starts hidden. TakeShopName switches it on and the end of the
            // flight back switches it off.
            camObj->SetActive(false);
            engine::GameObject* poseObj = e.CreateObject("FacingSign");
            pose = &poseObj->transform();
            pose->SetPositionAndRotation({3, 2, 5}, Quat::Euler(0, 90, 0));
            engine::GameObject* mainObj = e.CreateObject("Player");
            // ShopName is given no reference to the player's view here. The MainCamera tag marks
            // the object whose view the return flight must reach.
            mainObj->SetTag("MainCamera");
            mainObj->AddComponent<engine::Camera>();
            player = &mainObj->transform();
            naming = e.CreateObject("ShopName")->AddComponent<ShopName>();
            naming->shopName = sign;
            naming->ShopNameDlg = dialog;
            naming->ShopNameDlgTween = tween;
            naming->input = field;
            naming->SubmitBtn = submit;
            naming->animCam = cam;
            naming->SaloonNamePosition = pose;
            naming->animDuration = 2.0f;
            // This link carries every edit to the sign and the submit button. Without it the field
            // would change while both stayed as they were.
            field->onValueChanged.AddListener([this](const std::string&) { naming->OnEditName(); });
        });
        e.Step(kFrame);
    }

    engine::GameObject* dialog = nullptr;
    engine::TweenPosition* tween = nullptr;
    engine::InputField* field = nullptr;
    engine::Button* submit = nullptr;
    engine::Text* sign = nullptr;
    engine::Transform* cam = nullptr;
    engine::Transform* pose = nullptr;
    engine::Transform* player = nullptr;
    ShopName* naming = nullptr;
};

// A whole entry: out to the sign, the dialog, each change on the sign,
// submit, and back to the player's current view, the camera hidden again.
TEST_F(ShopNameTest, AnEntryFliesToTheSignTakesTheNameAndFliesBack) {
    naming->TakeShopName();
    EXPECT_TRUE(naming->updatingName);
    EXPECT_TRUE(cam->gameObject().activeSelf());
    Run(1.0f);
    EXPECT_FALSE(dialog->activeSelf()) << "the dialog waits for the flight";
    // Now 2.2 s in, past the 2 s flight, so the dialog has been opened.
    Run(1.2f);
    // A flight may stop up to 0.1 units short of its target, so the check allows slightly more
    // than that and does not ask for equality.
    EXPECT_LT(Vec3::Distance(cam->position(), pose->position()), 0.11f);
    ASSERT_TRUE(dialog->activeSelf());

    EXPECT_FALSE(submit->interactable);
    field->SetText("Chez");
    EXPECT_EQ(sign->text, "Chez");
    EXPECT_TRUE(submit->interactable);
    field->SetText("");
    EXPECT_FALSE(submit->interactable);
    field->SetText("Chez Nous");
    EXPECT_EQ(sign->text, "Chez Nous");

    // The return has to aim at where the player is now. A position remembered from the start of
    // the entry would end the flight in the wrong place.
    player->SetPosition({-1, 1.6f, 0});  // the player's view moved while the name was taken
    naming->Submit();
    EXPECT_FALSE(naming->updatingName) << "the guide goes on at once";
    EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), "Chez Nous");
    // The dialog needs 0.3 s to slide out, so it is still active after 0.2 s and hidden after 0.4
    // s.
    Run(0.2f);
    EXPECT_TRUE(dialog->activeSelf()) << "still sliding out";
    Run(0.2f);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(naming->nameEdit);
    // Together with the 0.4 s already spent this gives 2.6 s, enough for the 2 s flight even if it
    // starts only after the slide.
    Run(2.2f);
    EXPECT_FALSE(cam->gameObject().activeSelf());
    EXPECT_LT(Vec3::Distance(cam->position(), player->position()), 0.11f);
}

// An empty submit puts the stored name back (or none) and stores nothing.
TEST_F(ShopNameTest, AnEmptySubmitKeepsTheStoredName) {
    // Runs once with nothing stored and once with a name stored. Wiping the preferences first
    // makes each pass independent of what came before.
    for (const bool stored : {false, true}) {
        Prefs::DeleteAll();
        if (stored) Prefs::SetString(PrefKeys::ShopName, "Old Name");
        // Typing and then clearing leaves the sign changed from its stored name, so the submit has
        // something to put back.
        field->SetText("Half");
        EXPECT_EQ(sign->text, "Half");
        field->SetText("");
        naming->Submit();
        EXPECT_EQ(sign->text, stored ? "Old Name" : "");
        EXPECT_EQ(Prefs::HasKey(PrefKeys::ShopName), stored);
        if (stored) EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), "Old Name");
    }
}

// The flight ends by its own test, never by a snap: at once when the target
// is already near in place or in turn, and one frame after reaching it.
TEST_F(ShopNameTest, AFlightEndsWhenNearInPlaceOrTurn) {
    // The target is at (3, 2, 5), turned 90 degrees. The first case is 0.05 units away but 90
    // degrees off; the second is about 8 units away but only 0.5 degrees off. Either kind of
    // nearness alone ends the flight at once. The third is near in neither way and needs 2 s at 60
    // frames a second, 120 frames, plus one more test.
    struct Case {
        Vec3 from;
        Quat turn;
        int maxFrames;
        const char* what;
    } cases[] = {
        {{3.05f, 2, 5}, Quat::Euler(0, 0, 0), 0, "within 0.1 units"},
        {{-3, 0, 0}, Quat::Euler(0, 90.5f, 0), 0, "within 1 degree"},
        {{-3, 0, 0}, Quat::Euler(0, 0, 0), 121, "2 s of flight and one more test"},
    };
    for (const Case& c : cases) {
        cam->SetPositionAndRotation(c.from, c.turn);
        const Vec3 start = cam->position();
        int frames = 0;
        bool done = false;
        // Everything the coroutine needs is passed as a parameter, because parameters are copied
        // into its frame. Captures would live in the lambda object, which is gone once this
        // statement ends, while the sequence is still running.
        naming->StartSequence([](ShopName* n, engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> to,
                                 bool* flag) -> engine::Sequence {
            co_await n->Fly(from, to);
            *flag = true;
        }(naming, engine::Ref<engine::Transform>(cam), engine::Ref<engine::Transform>(pose), &done));
        // The cap turns a flight that never ends into a failed assertion, where the test would
        // otherwise hang.
        while (!done && frames < 400) {
            e.Step(kFrame);
            ++frames;
        }
        ASSERT_TRUE(done) << c.what;
        // One extra frame is allowed for the step that notices the end. The third case must
        // therefore finish between 119 and 122 frames.
        EXPECT_LE(frames, c.maxFrames + 1) << c.what;
        if (c.maxFrames == 0) EXPECT_EQ(cam->position(), start) << c.what << ": no snap to the target";
        else EXPECT_GE(frames, c.maxFrames - 2) << c.what;
    }
}

// What the field takes: a table of typed text and what is left of it.
TEST_F(ShopNameTest, TheNameFieldKeepsOneLineOfAtMost24Characters) {
    // The limit of 24 counts characters, so accented and Japanese letters cost one each whatever
    // their byte length. Text past the limit and control characters such as newline, tab and bell
    // are dropped, and losing anything raises onRefused.
    struct Case {
        std::string typed, kept;
        bool refused;
    } cases[] = {
        {"", "", false},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX", false},    // 24
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWX", true},    // 25
        {"Café Ünïcödé 理髪店 ✂", "Café Ünïcödé 理髪店 ✂", false},          // letters, not bytes
        {"Line\nBreak\tTab\x07", "LineBreakTab", true},
    };
    for (const Case& c : cases) {
        bool refused = false;
        // The listener refers to a local of this pass, so it is removed by its id below; left in
        // place it would write to a variable that no longer exists.
        const uint64_t id = field->onRefused.AddListener([&] { refused = true; });
        field->SetText("");
        field->ActivateInputField();
        field->ProcessTyping(c.typed, 0, 0);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        EXPECT_EQ(refused, c.refused) << c.typed;
        // The button follows the text that was kept, not the text that was typed, through the same
        // change event as in the scene.
        EXPECT_EQ(submit->interactable, !c.kept.empty()) << c.typed;
        field->onRefused.RemoveListener(id);
    }
}

// Quotes, emoji and the punctuation of a database's own language are only
// text: the name comes back from the file byte for byte.
TEST_F(ShopNameTest, AnyNameRoundTripsThroughTheStoreFile) {
    // The process id gives each test process its own store file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("salon-shopname-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "prefs.db").string();
    const std::string names[] = {
        "Bob's \"Best\" Cuts", "💈✂️ Salon 💇‍♀️", "x'); DROP TABLE prefs;--", "50% off_\\%_ ; -- /* */",
    };
    for (const std::string& name : names) {
        ASSERT_TRUE(Prefs::Open(db));
        field->SetText(name);
        naming->Submit();
        ASSERT_TRUE(Prefs::Save());
        // Closing and opening again makes the next read come from the file and not from values
        // still held in memory.
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(db));
        EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), name);
        Prefs::Close();
    }
    // The store returns to memory before its folder is deleted, so no later test works on a file
    // that has gone.
    Prefs::UseMemoryOnly();
    std::filesystem::remove_all(dir);
}

// Each watched video adds 1000, so 250 becomes 2250 after two. Shop writes its own text and the
// stored balance during the call, which is why both are checked before any frame has passed.
TEST_F(ShopNameTest, TheCoinVideoPaysEachTimeAndEveryDisplayFollows) {
    engine::Text* shown = nullptr;
    engine::Text* mirror = nullptr;
    Shop* shop = nullptr;
    e.Build([&] {
        engine::Canvas* c = engine::CreateCanvas(e, "Shop");
        shown = engine::CreateText(e, "Coins", &c->transform(), "", {200, 40});
        mirror = engine::CreateText(e, "Balance", &c->transform(), "", {200, 40});
        mirror->gameObject().AddComponent<CoinUpdate>();
        shop = c->gameObject().AddComponent<Shop>();
        shop->coinTxt.emplace_back(shown);
    });
    Global::Coin = 250;
    shop->WatchedVideo();
    shop->WatchedVideo();
    EXPECT_EQ(Global::Coin, 2250);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Coin), 2250);
    EXPECT_EQ(shown->text, "2250");
    // Changes the balance behind Shop's back. CoinUpdate must pick it up from the shared value
    // within one frame, with nobody telling it.
    Global::Coin = 7;
    e.Step(kFrame);
    EXPECT_EQ(mirror->text, "7");
}

}  // namespace
}  // namespace salon
