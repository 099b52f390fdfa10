// The toaster queue, the dialogue bar's typing, the objective text, the
// header animation and the fill tween.
#include <unistd.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/AnimateHeader.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/ObjectiveTextPrint.h"
#include "src/frontend/SaveWarning.h"
#include "src/frontend/TweenImageFill.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/Manager.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

// Builds small HUD scenes around the message components, advances simulated time frame by frame
// and reads back the text, tween state, trace records and log lines. The toaster and dialogue
// fixtures wire their component inside Build and step one frame before a test begins, while the
// objective, header and fill tests build their own scene. Waits sit slightly before or after the
// moment a change is due, so a small drift in the frame sum does not alter the result. Setting the
// time scale to zero separates what runs on game time from what runs on real time.
constexpr float kFrame = 1.0f / 60.0f;

// Holds one toaster under a HUD canvas, with its text and slide tween assigned by hand. No Manager
// exists unless a test makes one, which is what lets the bell be tried both with and without it.
class ToasterTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        e.Build([&] {
            engine::Canvas* c = engine::CreateCanvas(e, "HUD");
            engine::GameObject* obj = engine::CreateUIObject(e, "Toaster", &c->transform(), {400, 60}, {0, 400});
            toaster = obj->AddComponent<WarningText>();
            toaster->text = engine::CreateText(e, "ToastText", &obj->transform(), "", {400, 60});
            auto* tw = obj->AddComponent<engine::TweenPosition>();
            // Showing plays the tween forward, 150 units down from 400 to 250 in a quarter second.
            // The tests therefore read forward() as "in or sliding in" and its opposite as "out or
            // sliding out".
            tw->from = {0, 400, 0};
            tw->to = {0, 250, 0};
            tw->duration = 0.25f;
            toaster->tween = tw;
        });
        e.Step(kFrame);
    }
    std::string Shown() const { return toaster->text->text; }
    WarningText* toaster = nullptr;
};

// Two messages queued in the same frame must appear in order, each for its own time. The second
// passes no duration and gets 3 seconds, as its trace record confirms.
TEST_F(ToasterTest, MessagesQueueAndShowOneAtATime) {
    EXPECT_EQ(WarningText::warning.get(), toaster);
    toaster->ShowWarning("First", 2.0f);
    toaster->ShowWarning("Second");
    EXPECT_EQ(Shown(), "First");
    EXPECT_TRUE(toaster->Toasted);
    EXPECT_TRUE(toaster->tween->forward());

    // The first message lasts 2 s, so it is still up at 1.9 s and has given way by 2.1 s.
    Run(1.9f);
    EXPECT_EQ(Shown(), "First") << "the second waits for the first to slide out";
    Run(0.2f);
    EXPECT_EQ(Shown(), "Second");
    // The second message came up at about 2 s and lasts 3 s. It must still be there at 4.8 s and
    // be gone by 5.2 s.
    Run(2.7f);
    EXPECT_TRUE(toaster->Toasted);
    Run(0.4f);
    EXPECT_FALSE(toaster->Toasted);
    EXPECT_FALSE(toaster->tween->forward()) << "slid out";

    auto toasts = TraceOf("toast");
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_TRUE(Has(toasts[0], {{"text", "First"}, {"duration", 2}}));
    EXPECT_TRUE(Has(toasts[1], {{"text", "Second"}, {"duration", 3}}));
}

// A withdrawn message leaves the screen at once and its waiting copies are
// dropped; the others keep their turns.
TEST_F(ToasterTest, AWithdrawnMessageGoesAndOnlyItsCopiesAreDropped) {
    toaster->ShowWarning("Time Up", 1.5f);
    toaster->ShowWarning("Other", 1.0f);
    toaster->ShowWarning("Time Up", 1.5f);
    Run(0.5f);
    toaster->Withdraw("Time Up");
    EXPECT_FALSE(toaster->tween->forward()) << "the one on screen slides out";
    Run(kFrame);
    EXPECT_EQ(Shown(), "Other");
    // "Other" ends after 1 s. Had the waiting copy of "Time Up" survived, it would now be on
    // screen for its 1.5 s and Toasted would still be true.
    Run(1.5f);
    EXPECT_FALSE(toaster->Toasted);
    toaster->ShowWarning("Time Up", 1.5f);
    EXPECT_EQ(Shown(), "Time Up") << "a later one shows";
    // Four messages were requested but three are traced. A toast is recorded when it is shown, not
    // when it is queued, so the dropped copy leaves no record.
    std::vector<std::string> texts;
    for (const auto& t : TraceOf("toast")) texts.push_back(t["text"]);
    EXPECT_EQ(texts, (std::vector<std::string>{"Time Up", "Other", "Time Up"}));
}

// When progress is not being saved the player hears it once a run, through
// the toaster, however many scenes look.
TEST_F(ToasterTest, AStoreThatCannotSaveIsToldOnce) {
    // The notice is given once a run, so the memory of an earlier one has to be cleared or this
    // test could see no toast at all.
    SaveWarning::ResetForTests();
    e.Build([&] { e.CreateObject("SaveWarning")->AddComponent<SaveWarning>(); });
    Run(1.0f);
    EXPECT_TRUE(TraceOf("toast").empty()) << "a store in memory by choice is no trouble";

    // The process id keeps test processes running side by side out of each other's folder.
    const std::string dir = ::testing::TempDir() + "salon-savewarning-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/prefs.db");  // a folder where the store belongs
    // Opening fails because the path is a directory. The SaveWarning made earlier is still in the
    // scene and can notice the change of state without being rebuilt.
    EXPECT_FALSE(engine::Prefs::Open(dir + "/prefs.db"));
    Run(1.0f);
    e.Build([&] { e.CreateObject("SaveWarning2")->AddComponent<SaveWarning>(); });
    // Eight seconds is long enough for a second notice to come up after the first has run out, so
    // a repeat would show in the trace and not merely wait in the queue.
    Run(8.0f);
    const auto toasts = TraceOf("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(Has(toasts[0], {{"text", "Progress cannot be saved right now."}}));
    // The store is taken off the failed path before the folder goes, so later tests start from a
    // store in memory.
    engine::Prefs::UseMemoryOnly();
    std::filesystem::remove_all(dir);
}

// A message counts down in game time. Five seconds at time scale 0 use up none of its 1.5 s, and
// once time runs again 1.6 s are enough to end it.
TEST_F(ToasterTest, APausedGameKeepsTheMessageUp) {
    toaster->ShowWarning("Time Up", 1.5f);
    e.SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_TRUE(toaster->Toasted);
    e.SetTimeScale(1.0f);
    Run(1.6f);
    EXPECT_FALSE(toaster->Toasted);
}

TEST_F(ToasterTest, BellRingsOnTheManagerSourceAndTheMessageFollows) {
    e.Build([&] {
        engine::GameObject* m = e.CreateObject("Manager");
        // With playOnAwake off, the source makes no sound of its own, so the single sound in the
        // trace can only be the bell.
        m->AddComponent<engine::AudioSource>()->playOnAwake = false;
        m->AddComponent<Manager>();
    });
    toaster->bellClip = engine::AudioClip::Tone("bell", 880, 0.3f);
    toaster->ShowWarningWithBell("Next Customer Is Waiting For You");
    auto sounds = TraceOf("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(Has(sounds[0], {{"clip", "bell"}, {"source", "Manager"}}));
    EXPECT_EQ(Shown(), "Next Customer Is Waiting For You");
    Run(3.1f);
    EXPECT_FALSE(toaster->Toasted);
}

// The bell needs the Manager's audio source. When there is no Manager the sound is left out, and
// the message must not be lost with it.
TEST_F(ToasterTest, WithoutAManagerTheBellIsSkippedButTheMessageShows) {
    toaster->bellClip = engine::AudioClip::Tone("bell", 880, 0.3f);
    toaster->ShowWarningWithBell("Hello");
    EXPECT_EQ(Shown(), "Hello");
    EXPECT_TRUE(TraceOf("sound").empty());
}

// The toaster is switched off half a second into a 3 s message. If the interrupted message still
// counted as showing, "Next" would wait behind it; instead it must appear in the same call.
TEST_F(ToasterTest, HidingTheToasterMidMessageDoesNotBlockLaterOnes) {
    toaster->ShowWarning("Lost", 3.0f);
    Run(0.5f);
    toaster->gameObject().SetActive(false);
    Run(0.5f);
    toaster->gameObject().SetActive(true);
    toaster->ShowWarning("Next", 1.0f);
    EXPECT_EQ(Shown(), "Next");
}

// Holds a dialogue bar whose text starts as "old", so a test can tell whether a new line clears
// what was there before.
class DialogueTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        e.Build([&] {
            engine::Canvas* c = engine::CreateCanvas(e, "HUD");
            engine::GameObject* obj = engine::CreateUIObject(e, "DialogueBar", &c->transform());
            dlg = obj->AddComponent<Dialogue>();
            dlg->dlgTxt = engine::CreateText(e, "Line", &obj->transform(), "old", {600, 80});
        });
        e.Step(kFrame);
    }
    const std::string& Typed() const { return dlg->dlgTxt->text; }
    Dialogue* dlg = nullptr;
};

// The first character appears at 0 s and the others follow 0.05 s apart. Samples fall midway
// between two characters: at 0.475 s nine more have come, giving 10; at 0.925 s eighteen more,
// giving 19; at 0.975 s all 20.
TEST_F(DialogueTest, TwentyCharactersTakeOneSecond) {
    EXPECT_EQ(Dialogue::DLG.get(), dlg);
    const std::string line = "Pick Up The Scissors";  // 20 characters
    ASSERT_EQ(line.size(), 20u);
    dlg->UpdateDlg(line);
    EXPECT_EQ(Typed(), "P") << "the old text is cleared and the first character shows at once";
    const float dt = 0.01f;
    Run(0.475f, dt);
    EXPECT_EQ(Typed(), line.substr(0, 10));
    Run(0.45f, dt);  // 0.925 s
    EXPECT_EQ(Typed(), line.substr(0, 19));
    Run(0.05f, dt);  // 0.975 s
    EXPECT_EQ(Typed(), line);
    auto lines = TraceOf("dialogue");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], {{"line", "Pick Up The Scissors"}}));
}

TEST_F(DialogueTest, ANewLineStopsTheOldOneAndStartsEmpty) {
    dlg->UpdateDlg("Pick Up Menu & Take Order From Customer.");
    // The first line is still being typed here. If its typing went on beside the new one, its
    // letters would be mixed into "Bye" by the end of the next second.
    Run(0.3f);
    dlg->UpdateDlg("Bye");
    EXPECT_EQ(Typed(), "B");
    Run(1.0f);
    EXPECT_EQ(Typed(), "Bye");
}

// The four characters take 1, 2, 2 and 3 bytes in UTF-8. Typing by bytes would pass through eight
// states, some of them broken text; typing by characters passes through exactly four.
TEST_F(DialogueTest, MultiByteCharactersAreNeverSplit) {
    dlg->UpdateDlg("Añé€");
    // Collects each distinct text in turn, starting with the character already shown by the call
    // itself.
    std::vector<std::string> seen{Typed()};
    for (int i = 0; i < 60; ++i) {
        e.Step(kFrame);
        if (Typed() != seen.back()) seen.push_back(Typed());
    }
    const std::vector<std::string> want{"A", "Añ", "Añé", "Añé€"};
    EXPECT_EQ(seen, want);
}

class ObjectiveTest : public test::GameTest {
protected:
    // Makes an objective text holding the given initial string. "O" is the placeholder that starts
    // the typing; other content is left as it is.
    ObjectiveTextPrint* Make(const std::string& initial) {
        ObjectiveTextPrint* p = nullptr;
        e.Build([&] {
            engine::Canvas* c = engine::CreateCanvas(e, "HUD");
            engine::Text* t = engine::CreateText(e, "Objective", &c->transform(), initial, {600, 200});
            p = t->gameObject().AddComponent<ObjectiveTextPrint>();
        });
        return p;
    }
};

// Levels count from 1 and the list from 0, so level 3 reads entry 2. One character is there once
// the scene is built and each frame adds one, which makes 10 after nine steps.
TEST_F(ObjectiveTest, TypesTheLevelObjectiveOnceAFramePerCharacter) {
    Global::Level = 3;
    ObjectiveTextPrint* p = Make("O");
    const std::string& want = p->ObjectiveDialogues[2];
    ASSERT_EQ(p->ObjectiveDialogues.size(), 17u);
    EXPECT_EQ(p->text1->text, want.substr(0, 1));
    for (int i = 0; i < 9; ++i) e.Step(kFrame);
    EXPECT_EQ(p->text1->text, want.substr(0, 10));

    // Hidden mid-way: the whole objective is written and typing stops.
    p->SetEnabled(false);
    EXPECT_EQ(p->text1->text, want);
    for (int i = 0; i < 5; ++i) e.Step(kFrame);
    EXPECT_EQ(p->text1->text, want);

    // Shown again: the text is no longer the placeholder, so no retyping.
    p->SetEnabled(true);
    e.Step(kFrame);
    EXPECT_EQ(p->text1->text, want);
}

TEST_F(ObjectiveTest, AnyOtherTextIsLeftAloneAndBadLevelsAreReported) {
    Global::Level = 2;
    ObjectiveTextPrint* p = Make("Already written");
    e.Step(kFrame);
    EXPECT_EQ(p->text1->text, "Already written");

    // Level 0 has no entry. The placeholder is still cleared, so the player sees an empty
    // objective and not a stray "O", and the level is logged.
    Global::Level = 0;
    ObjectiveTextPrint* q = Make("O");
    e.Step(kFrame);
    EXPECT_EQ(q->text1->text, "");
    EXPECT_TRUE(Logged("no objective for level 0"));
    // There are 17 objectives, so 18 is the first level past the upper end.
    q->GetString(18);
    EXPECT_TRUE(Logged("no objective for level 18"));
}

using UiTest = test::GameTest;

// Switches fall at each half second, so the samples at 0.45, 0.55 and 1.05 s see a, b and a.
TEST_F(UiTest, HeaderAlternatesEveryHalfSecondWhileEnabled) {
    auto a = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2});
    auto b = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2), {0, 0, 2, 2});
    AnimateHeader* h = nullptr;
    engine::Image* img = nullptr;
    e.Build([&] {
        engine::Canvas* c = engine::CreateCanvas(e, "HUD");
        img = engine::CreateImage(e, "Header", &c->transform(), {300, 80});
        img->sprite = a;
        h = img->gameObject().AddComponent<AnimateHeader>();
        h->headerSprites = {a, b};
    });
    const float dt = 0.01f;
    Run(0.45f, dt);
    EXPECT_EQ(img->sprite, a);
    Run(0.1f, dt);
    EXPECT_EQ(img->sprite, b);
    Run(0.5f, dt);
    EXPECT_EQ(img->sprite, a);
    h->SetEnabled(false);
    // Three switches would fall in this stretch if the header kept running, leaving b on show.
    // Finding a proves that disabling stopped it.
    Run(1.5f, dt);
    EXPECT_EQ(img->sprite, a);
    e.SetTimeScale(0.0f);
    h->SetEnabled(true);
    Run(1.5f, dt);
    EXPECT_EQ(img->sprite, a) << "game time: stands still while play is stopped";
}

TEST_F(UiTest, FillTweenSweepsAndHidesAnEmptyRing) {
    engine::Image* ring = nullptr;
    e.Build([&] {
        engine::Canvas* c = engine::CreateCanvas(e, "HUD");
        ring = engine::CreateImage(e, "Ring", &c->transform(), {100, 100});
        ring->type = engine::Image::Type::Filled;
    });
    e.Step(kFrame);
    // Begin takes the ring's present fill as the start, here a full 1, and the last argument as
    // the end.
    TweenImageFill* t = TweenImageFill::Begin(ring->gameObject(), 0.5f, 0.0f);
    EXPECT_EQ(t->from, 1.0f);
    EXPECT_EQ(t->to, 0.0f);
    e.SetTimeScale(0.0f);  // UI tweens run on real time
    // Half of the 0.5 s sweep gives about 0.5. One frame moves the fill by about 0.033, which the
    // tolerance of 0.05 covers.
    Run(0.25f);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.05f);
    EXPECT_TRUE(ring->enabled());
    Run(0.3f);
    EXPECT_EQ(ring->fillAmount(), 0.0f);
    EXPECT_FALSE(ring->enabled());

    // Reused from where it stands.
    EXPECT_EQ(TweenImageFill::Begin(ring->gameObject(), 0.5f, 1.0f), t);
    // Begin returned the component already on the ring and restarted it from the present fill of
    // 0. The sweep back up also has to enable the image again, since reaching 0 had hidden it.
    EXPECT_EQ(t->from, 0.0f);
    Run(0.6f);
    EXPECT_EQ(ring->fillAmount(), 1.0f);
    EXPECT_TRUE(ring->enabled());
    // SetEndToCurrentValue copies the fill now on show into the tween's end, so the 0.3 just set
    // replaces the old target of 1.
    t->SetValue(0.3f);
    t->SetEndToCurrentValue();
    EXPECT_NEAR(t->to, 0.3f, 1e-6f);
}

// With no Image to fill, Begin still returns a component, so callers need no null check, but it is
// disabled, reads 0 and ignores values set on it.
TEST_F(UiTest, FillTweenWithoutAnImageReportsAndStops) {
    engine::GameObject* obj = e.CreateObject("NoImage");
    TweenImageFill* t = TweenImageFill::Begin(*obj, 0.5f, 1.0f);
    EXPECT_TRUE(Logged("TweenImageFill needs an Image to work with"));
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(t->value(), 0.0f);
    t->SetValue(0.7f);
    EXPECT_EQ(t->value(), 0.0f);
}

}  // namespace
}  // namespace salon
