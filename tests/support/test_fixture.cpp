// The fixture itself: input reaches the interface as a player's would.
#include "tests/support/GameFixture.h"

#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/TraceReader.h"

using namespace engine;

// Drives one button through screen taps and a direct press, then checks that an emitted trace
// event can be found by name and field.
class FixtureTest : public salon::testing::GameFixture {};

TEST_F(FixtureTest, TapsClickButtonsAndTheTraceIsCaptured) {
    Screen::SetSize(1280, 720);
    Canvas* canvas = CreateCanvas(engine, "Canvas", 0);
    Image* face = CreateImage(engine, "Go", &canvas->transform(), {200, 80});
    Button* button = face->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    // Half of 1280x720 is {640, 360}; a centred 200x80 face spans x 540 to 740 and y 320 to 400,
    // so {10, 10} falls outside.
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    Tap({10, 10});
    EXPECT_EQ(clicks, 1) << "a tap beside the button does nothing";
    EXPECT_TRUE(Press(*button));
    // The count is never reset, so this is the first tap plus the press.
    EXPECT_EQ(clicks, 2);
    Trace::Emit("probe", JsonObject().Str("what", "x"));
    EXPECT_TRUE(TracedWith("probe", {{"what", "x"}}));
    // Same event name, different value: a lookup matching on name alone would fail here.
    EXPECT_FALSE(TracedWith("probe", {{"what", "y"}}));
}
