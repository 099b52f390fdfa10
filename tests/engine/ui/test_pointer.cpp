/*
 * Drives the interface the way a player would and checks what the widgets make of it. Each test
 * builds a canvas with widgets, feeds fingers, keys or text through Input, steps the engine so the
 * frame is handled, and then reads widget state or what the listeners recorded. A fed frame stays
 * in force over further steps until another is fed, which is how touches and keys are held. Most
 * tests are one running story, so a later check relies on the state the earlier ones left.
 */
#include "UIFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using PointerTest = UIFixture;
// Widgets are placed by their offset from the screen's centre, touches in screen pixels with y
// upwards. On the 800 x 600 screen an offset of {-100, 0} is therefore touched at {300, 300}.
const Vec2 kCentre{400, 300};

TEST_F(PointerTest, TopMostElementTakesTheTap) {
    Canvas* low = CreateCanvas(e, "Low", 0);
    Canvas* high = CreateCanvas(e, "High", 1);
    int full = 0, small = 0, over = 0, sibling = 0;
    MakeButton(&low->transform(), {}, {800, 600}, &full, "Full");
    Button* smallBtn = MakeButton(&high->transform(), {}, {100, 100}, &small, "Small");

    // One change to the scene, a tap, and the click totals expected after it. The totals run on
    // from step to step, so a tap that should reach no button repeats the previous row. Inside
    // this test the name hides the fixture's Step(), which Tap still calls.
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        int full, small, over, sibling;
    };
    // Filled in by the steps below. The lambdas capture these by reference and run only in the
    // loop, so each button exists by the time a later step uses it.
    Button* overBtn = nullptr;
    Button* sibBtn = nullptr;
    const Step steps[] = {
        {"higher sorting order wins", [] {}, kCentre, 0, 1, 0, 0},
        {"outside it the lower one", [] {}, {50, 50}, 1, 1, 0, 0},
        {"later sibling on top",
         [&] {
             // Made after Small on the same canvas, so it is the later sibling and lies on top.
             overBtn = MakeButton(&high->transform(), {}, {50, 50}, &over, "Over");
         },
         kCentre, 1, 1, 1, 0},
        {"first sibling goes below", [&] { overBtn->transform().SetAsFirstSibling(); }, kCentre, 1, 2, 1, 0},
        {"a group that does not block lets taps through",
         [&] { smallBtn->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, kCentre, 1, 2, 2, 0},
        {"a non-interactable group blocks without clicking",
         [&] {
             // Blocking is put back first, so that this step tests interactable alone. Over now
             // lies beneath Small, and its total staying at 2 shows the tap was swallowed.
             smallBtn->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
             smallBtn->gameObject().GetComponent<CanvasGroup>()->interactable = false;
         },
         kCentre, 1, 2, 2, 0},
        {"a disabled button blocks without clicking",
         [&] {
             // Undoes the group's setting, leaving the button's own flag as the only thing that
             // stops the click.
             smallBtn->gameObject().GetComponent<CanvasGroup>()->interactable = true;
             smallBtn->interactable = false;
         },
         kCentre, 1, 2, 2, 0},
        {"a graphic that is no raycast target is transparent", [&] { smallBtn->graphic()->raycastTarget = false; },
         kCentre, 1, 2, 3, 0},
        {"a disabled canvas takes nothing", [&] { high->SetEnabled(false); }, kCentre, 2, 2, 3, 0},
        {"an inactive object takes nothing",
         [&] {
             // With the canvas back, Over takes the tap again. Sib would cover the whole screen as
             // the last sibling, but it is inactive until the next step.
             high->SetEnabled(true);
             sibBtn = MakeButton(&high->transform(), {}, {800, 600}, &sibling, "Sib");
             sibBtn->gameObject().SetActive(false);
         },
         kCentre, 2, 2, 4, 0},
        {"a button made at run time takes taps", [&] { sibBtn->gameObject().SetActive(true); }, kCentre, 2, 2, 4, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        Tap(s.at);
        EXPECT_EQ(full, s.full);
        EXPECT_EQ(small, s.small);
        EXPECT_EQ(over, s.over);
        EXPECT_EQ(sibling, s.sibling);
    }
}

// Frames where touches only move or rest gather the interface only when
// asked; the answer is still that frame's.
TEST_F(PointerTest, AHeldTouchKnowsWhetherItIsOverTheInterface) {
    Canvas* c = CreateCanvas(e, "C");
    Button* b = MakeButton(&c->transform(), {0, 0}, {100, 100}, nullptr);
    // The finger stays down through all the cases: the first one presses, the rest move or rest.
    struct Case {
        const char* what;
        Vec2 at;
        std::function<void()> change;
        bool over;
    };
    const Case cases[] = {
        {"pressed on the button", kCentre, [] {}, true},
        {"resting on it", kCentre, [] {}, true},
        {"moved off it", {700, 500}, [] {}, false},
        {"resting where the button comes to",
         {700, 500},
         [&] {
             // The offset {300, 200} puts the button's centre at {700, 500}, right under the
             // resting finger.
             b->gameObject().GetComponent<RectTransform>()->anchoredPosition = {300, 200};
         },
         true},
        {"the button hidden under it", {700, 500}, [&] { b->gameObject().SetActive(false); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        // The change comes before the frame, so the answer must reflect where the button is now
        // and not where it was when the finger last moved.
        Feed(0, k.at);
        EXPECT_EQ(ui.IsPointerOverUI(0), k.over);
        EXPECT_FALSE(ui.IsPointerOverUI(1)) << "no such finger";
    }
    Up({700, 500});
    EXPECT_FALSE(ui.IsPointerOverUI(0));
}

TEST_F(PointerTest, PressAndReleaseOnTheSameButtonClicks) {
    Canvas* c = CreateCanvas(e, "C");
    int a = 0, b = 0;
    Button* ba = MakeButton(&c->transform(), {-100, 0}, {100, 100}, &a, "A");
    MakeButton(&c->transform(), {100, 0}, {100, 100}, &b, "B");
    // The centres of A and B. Each button is 100 wide, so A spans x 250 to 350 and B 450 to 550,
    // with a gap between them.
    const Vec2 pa{300, 300}, pb{500, 300};

    Down(pa);
    EXPECT_EQ(a, 0);  // a press alone does not click
    EXPECT_TRUE(ba->isPressed());
    EXPECT_EQ(ba->graphic()->tint(), ba->pressedColor);
    EXPECT_TRUE(ui.IsPointerOverUI(0));
    Feed(0, {310, 290});  // moving within it still clicks
    Up({310, 290});
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(ba->isPressed());
    EXPECT_EQ(ba->graphic()->tint(), ba->normalColor);

    // Press on A, release on B: neither clicks.
    Down(pa);
    Feed(0, pb);
    Up(pb);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // A cancelled touch does not click.
    Down(pb);
    InputFrame f;
    // The last flag marks the touch as cancelled, while the lifted flag before it stays false.
    f.fingers.push_back({0, pb, false, true});
    Input::Feed(f);
    Step();
    EXPECT_EQ(b, 0);

    // Two fingers at once, each on its own button.
    InputFrame two;
    // New finger ids, both pressed in one frame and lifted together in the next. Each finger has
    // to remember its own button for both to click.
    two.fingers = {{1, pa}, {2, pb}};
    Input::Feed(two);
    Step();
    two.fingers = {{1, pa, true}, {2, pb, true}};
    Input::Feed(two);
    Step();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);

    // Off every element.
    Down({10, 10}, 4);
    EXPECT_FALSE(ui.IsPointerOverUI(4));
    Up({10, 10}, 4);

    // Automation and lookup.
    EXPECT_EQ(ui.FindButtonAt(pb), c->transform().GetChild(1)->gameObject().GetComponent<Button>());
    EXPECT_EQ(ui.FindButtonAt({10, 10}), nullptr);
    // Click runs the listeners without any touch and reports whether it did. A button that is not
    // interactable refuses, and the lookup by position passes it over as well.
    EXPECT_TRUE(ui.Click(*ba));
    EXPECT_EQ(a, 3);
    ba->interactable = false;
    EXPECT_FALSE(ui.Click(*ba));
    EXPECT_EQ(ui.FindButtonAt(pa), nullptr);
    DrawList2D dl;
    // The tint is read after a draw list is built, with no frame stepped since the button was
    // disabled.
    ui.BuildDrawList(dl);
    EXPECT_EQ(ba->graphic()->tint(), ba->disabledColor);
}

TEST_F(PointerTest, ClickHandlersMayDestroyOrHideTheButton) {
    Canvas* c = CreateCanvas(e, "C");
    int clicks = 0;
    Button* b = MakeButton(&c->transform(), {}, {100, 100}, &clicks);
    // Runs after the counting listener, so the button is hidden while its own click is still being
    // delivered.
    b->onClick.AddListener([&] { b->gameObject().SetActive(false); });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    b->gameObject().SetActive(true);
    Down(kCentre);
    // The finger is still down on the button, so the release that follows must find nothing left
    // to click.
    e.Destroy(&b->gameObject());  // gone while pressed
    Step();
    Up(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, SliderFollowsTheDrag) {
    Canvas* c = CreateCanvas(e, "C");
    Image* bg = CreateImage(e, "Slider", &c->transform(), {200, 20});  // spans x 300..500
    auto* slider = bg->gameObject().AddComponent<Slider>();
    GameObject* area = CreateUIObject(e, "Fill Area", &bg->transform(), {});
    // The area takes the slider's full 200 units, so the fill's width is the value's share of 200.
    area->GetComponent<RectTransform>()->Stretch();
    Image* fill = CreateImage(e, "Fill", &area->transform(), {});
    // Lets touches pass through to the slider's own image beneath the fill.
    fill->raycastTarget = false;
    slider->fillRect = fill->gameObject().GetComponent<RectTransform>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // 50 of the 200 units along: 50 / 200 = 0.25, and the fill is 50 wide.
    Down({350, 300});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->gameObject().GetComponent<RectTransform>()->screenRect().width, 50, 1e-3f);
    Feed(0, {450, 310});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    // The drag holds on to the slider even though the finger has left its rect.
    Feed(0, {900, 310});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Up({900, 310});
    // One call for each of the three values; letting go where the finger already was adds none.
    EXPECT_EQ(seen.size(), 3u);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // The finger is 61 of 200 along, and 61 / 200 * 10 = 3.05 rounds to 3.
    Down({361, 300});  // 3.05 of 10
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    Up({361, 300});
    // NaN ends up at the minimum, which is 0 here.
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(2);
    // 2 of 10 fills 40 units, now measured from the right end: 500 - 40 = 460.
    EXPECT_NEAR(fill->gameObject().GetComponent<RectTransform>()->screenRect().x, 460, 1e-3f);
}

TEST_F(PointerTest, InputFieldTyping) {
    Canvas* c = CreateCanvas(e, "C");
    Image* box = CreateImage(e, "Field", &c->transform(), {300, 40});
    auto* field = box->gameObject().AddComponent<InputField>();
    Text* label = CreateText(e, "Text", &box->transform(), "", {300, 40}, 20);
    label->raycastTarget = false;
    field->textComponent = label;
    field->characterLimit = 8;
    std::vector<std::string> changed, ended, submitted;
    field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    field->onSubmit.AddListener([&](std::string s) { submitted.push_back(s); });

    // Sends text and keys for one frame, then an empty frame. Without the release, the same key in
    // two calls running would look held and not pressed again.
    auto type = [&](std::string text, std::vector<int> keys = {}) {
        InputFrame f;
        f.text = std::move(text);
        f.keysHeld = std::move(keys);
        Input::Feed(f);
        Step();
        Input::Feed(InputFrame{});  // keys up again
        Step();
    };
    type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");

    Tap(kCentre);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(ui.focused(), field);
    struct Case {
        std::string typed;
        std::vector<int> keys;
        std::string want;
    };
    // Each row goes on from the text the last one left. "%s{0}" is 5 characters and "<b>" makes 8,
    // the limit. After a backspace there is room for one, so the accented letter goes in and the
    // check mark after it does not.
    const Case cases[] = {
        {"%s{0}", {}, "%s{0}"},           // kept as typed, never formatted
        {"<b>\x01\t\n", {}, "%s{0}<b>"},  // control characters dropped
        {"", {kKeyBackspace}, "%s{0}<b"},
        {"\xC3\xA9\xE2\x9C\x93", {}, "%s{0}<b\xC3\xA9"},  // the limit counts characters, not bytes
        {"", {kKeyBackspace}, "%s{0}<b"},                 // a whole character goes
        {"\xFF", {}, "%s{0}<b\xEF\xBF\xBD"},              // an invalid byte becomes U+FFFD
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        type(k.typed, k.keys);
        EXPECT_EQ(field->text(), k.want);
        EXPECT_EQ(label->text, k.want);
    }
    // Each of the six rows changed the text and was reported once, however many characters came
    // in.
    EXPECT_EQ(changed.size(), 6u);
    EXPECT_TRUE(ended.empty());

    // Return both submits and ends the edit, while a tap elsewhere, further down, ends it without
    // submitting.
    type("", {kKeyReturn});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted, std::vector<std::string>{"%s{0}<b\xEF\xBF\xBD"});
    EXPECT_EQ(ended.size(), 1u);

    // Focus again, then a tap elsewhere ends the edit.
    Tap(kCentre);
    EXPECT_TRUE(field->isFocused());
    Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);

    // Text set from code follows the same rules.
    field->SetText("line\nbreak and more");
    // The line break goes first and the limit applies to what remains: "linebreak and more" cut to
    // 8 characters.
    EXPECT_EQ(field->text(), "linebrea");
}

// Editing in the middle of the text: the caret moves with the arrows,
// home and end, typing and pasting go in at it, backspace and delete take
// the character on either side of it, and whatever the line cannot hold is
// left out with word to the field's owner. While the field has focus the
// sources are told that keys are text, and where the field is.
TEST_F(PointerTest, InputFieldEditsAtTheCaret) {
    Canvas* c = CreateCanvas(e, "C");
    Image* box = CreateImage(e, "Field", &c->transform(), {300, 40});
    auto* field = box->gameObject().AddComponent<InputField>();
    Text* label = CreateText(e, "Text", &box->transform(), "", {300, 40}, 20);
    label->raycastTarget = false;
    label->alignment = TextAnchor::MiddleLeft;
    field->textComponent = label;
    field->characterLimit = 6;
    // Counts refusals, not characters: one frame of text that loses several characters adds one.
    int refused = 0;
    field->onRefused.AddListener([&] { ++refused; });

    EXPECT_FALSE(Input::textEditing());
    Tap(kCentre);
    ASSERT_TRUE(field->isFocused());
    // Input is asked only after another frame has run with the field in focus.
    Step();
    EXPECT_TRUE(Input::textEditing());
    EXPECT_TRUE(Input::textEditingArea().Contains(kCentre));

    auto press = [&](std::string text, std::vector<int> keys) {
        InputFrame f;
        f.text = std::move(text);
        f.keysHeld = std::move(keys);
        Input::Feed(f);
        Step();
        Input::Feed(InputFrame{});
        Step();
    };
    // The caret counts characters, so it moves by one past a letter of two bytes. The refused
    // count is a running total.
    struct Case {
        const char* what;
        std::string typed;
        std::vector<int> keys;
        std::string want;
        int caret;
        int refused;
    };
    // "12345" meets four characters under a limit of six, so "12" goes in and the other three
    // digits make one refusal. Moving or deleting at either end of the text is no refusal.
    const Case cases[] = {
        {"typed at the end", "abc", {}, "abc", 3, 0},
        {"left twice", "", {kKeyLeft}, "abc", 2, 0},
        {"", "", {kKeyLeft}, "abc", 1, 0},
        {"typed in the middle", "\xC3\xA9", {}, "a\xC3\xA9" "bc", 2, 0},
        {"backspace takes the one before", "", {kKeyBackspace}, "abc", 1, 0},
        {"delete takes the one after", "", {kKeyDelete}, "ac", 1, 0},
        {"home", "", {kKeyHome}, "ac", 0, 0},
        {"backspace at the start does nothing", "", {kKeyBackspace}, "ac", 0, 0},
        {"end", "", {kKeyEnd}, "ac", 2, 0},
        {"a pasted line break is left out", "x\ny", {}, "acxy", 4, 1},
        {"past the limit is left out", "12345", {}, "acxy12", 6, 2},
        {"nothing fits at the limit", "z", {}, "acxy12", 6, 3},
        {"right at the end stays", "", {kKeyRight}, "acxy12", 6, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        press(k.typed, k.keys);
        EXPECT_EQ(field->text(), k.want);
        EXPECT_EQ(field->caretPosition(), k.caret);
        EXPECT_EQ(refused, k.refused);
    }

    // The caret is drawn before its character: between "a" and "c" it
    // stands left of where it stands at the end.
    press("", {kKeyHome});
    press("", {kKeyRight});
    // Six characters give seven places for a caret, one before each and one after the last. The
    // caret stored in the layout matches the last of these even while the label's own index is 1.
    const Text::LayoutResult& laid = label->Layout({0, 0, 300, 40}, 1);
    ASSERT_EQ(laid.stops.size(), 7u);
    EXPECT_EQ(label->caretIndex(), 1);
    EXPECT_GT(laid.stops[1].x, laid.stops[0].x);
    EXPECT_LT(laid.stops[1].x, laid.stops[6].x);
    EXPECT_FLOAT_EQ(laid.stops[6].x, laid.caret.x);

    // A held backspace takes one character, waits, then repeats.
    InputFrame hold;
    // End comes first because the caret was left after the "a", and backspace is to eat from the
    // end.
    hold.keysHeld = {kKeyEnd};
    Input::Feed(hold);
    Step();
    hold.keysHeld = {kKeyBackspace};
    Input::Feed(hold);
    Step();
    EXPECT_EQ(field->text(), "acxy1");
    // No new frame is fed, so backspace stays held. Together the two loops make 40 steps, two
    // thirds of a second.
    for (int i = 0; i < 20; ++i) Step();  // a third of a second
    EXPECT_EQ(field->text(), "acxy1");
    for (int i = 0; i < 20; ++i) Step();  // past the delay: repeats
    // Going from 5 characters to below 4 takes at least two repeats; the exact rate is left open.
    EXPECT_LT(field->length(), 4);
    Input::Feed(InputFrame{});
    Step();
    const std::string left = field->text();
    // Half a second more, long enough for a repeat still running to show.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(field->text(), left) << "letting go stops the repeat";

    Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    Step();
    EXPECT_FALSE(Input::textEditing());
}

TEST_F(PointerTest, DropdownOpensChoosesAndCloses) {
    Canvas* c = CreateCanvas(e, "C");
    Image* box = CreateImage(e, "Dropdown", &c->transform(), {200, 30});  // y 285..315
    auto* dd = box->gameObject().AddComponent<Dropdown>();
    Text* caption = CreateText(e, "Label", &box->transform(), "", {200, 30});
    caption->raycastTarget = false;
    dd->captionText = caption;
    dd->options = {"Low", "Medium", "High"};
    dd->itemHeight = 30;
    // The options were assigned directly, so the caption is brought up to date before it is read.
    dd->RefreshShownValue();
    EXPECT_EQ(caption->text, "Low");
    int underneath = 0;
    // Spans y 195 to 225, the same strip as item 2 of the open list, so a tap that fell through
    // the list would be counted.
    MakeButton(&c->transform(), {0, -90}, {200, 30}, &underneath, "Below");  // where item 2 opens
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    Tap(kCentre);
    ASSERT_TRUE(dd->isExpanded());
    // From the caption's centre down half its height, past two rows and half into the third: 300 -
    // 15 - 60 - 15 = 210.
    Tap({400, 300 - 15 - 30 * 2 - 15});  // item 2, over everything
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(underneath, 0);

    Tap(kCentre);
    ASSERT_TRUE(dd->isExpanded());
    Tap({700, 500});  // outside: closes, no change
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 2);
    Tap({400, 210});  // the button below works again
    EXPECT_EQ(underneath, 1);

    // An index past the three options leaves the value on the last of them.
    dd->SetValue(99);
    EXPECT_EQ(dd->value(), 2);
    dd->ClearOptions();
    EXPECT_EQ(caption->text, "");
    // With no options left, the tap opens no list.
    Tap(kCentre);  // nothing to open
    EXPECT_FALSE(dd->isExpanded());
}

// Near the bottom of the screen a list has no room below its caption: it
// opens above it instead, its first row nearest the caption's top.
TEST_F(PointerTest, ADropdownWithoutRoomBelowOpensAbove) {
    Canvas* c = CreateCanvas(e, "C");
    Image* box = CreateImage(e, "Dropdown", &c->transform(), {200, 30}, {0, -250});  // y 35..65
    // No caption text is set, as only the choice matters here.
    auto* dd = box->gameObject().AddComponent<Dropdown>();
    dd->options = {"Low", "Medium", "High"};
    // Three rows need 90 units and only 35 lie below the caption, so the list takes y 65 to 155
    // above it.
    dd->itemHeight = 30;
    Tap({400, 50});
    ASSERT_TRUE(dd->isExpanded());
    // The rows still read downwards: the first entry is at y 125 to 155 and the last at 65 to 95,
    // next to the caption.
    Tap({400, 65 + 90 - 15});  // the top row: the first entry
    EXPECT_EQ(dd->value(), 0);
    // Choosing an entry closed the list, so the caption is tapped to open it again.
    Tap({400, 50});
    Tap({400, 65 + 15});  // just above the caption: the last entry
    EXPECT_EQ(dd->value(), 2);
}

TEST_F(PointerTest, ToggleFlipsOnClick) {
    Canvas* c = CreateCanvas(e, "C");
    Image* box = CreateImage(e, "Toggle", &c->transform(), {40, 40});
    auto* t = box->gameObject().AddComponent<Toggle>();
    // The check lies over the middle of the box and takes touches itself, so these taps land on
    // the child and must still flip the toggle on its parent.
    Image* check = CreateImage(e, "Check", &box->transform(), {20, 20});
    t->checkmark = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(kCentre);
    Tap(kCentre);
    // The toggle starts on, so the first tap reports false. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Setting the state from code hides the check just as a tap would, by disabling the image and
    // not its object.
    t->SetIsOn(false);
    EXPECT_FALSE(check->enabled());
}

}  // namespace
}  // namespace engine
