// The play screen's painted pictures: every icon covers the parts that make
// its picture (the triangle of a play sign, the roof of a house, the points
// of a star) and leaves the gaps between them open, with about the amount of
// ink its shape holds; a customer's wanted picture wears their own colours.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/screen/Sprites.h"

namespace {

using salon::content::Icon;
using salon::content::IconSprite;

struct P {
    int x, y;  // icon pixels, 128 square, y up
};

// One icon's picture, described by points that must be inked, points that must stay empty, and
// limits for the total ink. The points catch a part that is missing or filled in; the limits catch
// a drawing that hits the points but is far too thin or too heavy. A blank picture has a share of
// 0 and a solid square a share of 1, and no entry in the table admits either.
struct IconCase {
    Icon icon;
    const char* name;
    std::vector<P> ink;        // parts of the picture
    std::vector<P> clear;      // gaps the picture must keep open
    float minCover, maxCover;  // share of the square the picture inks
};

// Since y counts upwards, the ink point of the house at y 100 lies above its gap at y 20. Mirrored
// icons use mirrored points: ArrowRight takes those of ArrowLeft with x turned into 128 - x, so 40
// becomes 88. Convert and Scissors share their gaps, their limits and three ink points; only the
// fourth, at x 45 or x 83, differs.
const IconCase kIcons[] = {
    {Icon::Pause, "pause", {{46, 64}, {82, 64}}, {{64, 64}, {20, 64}}, 0.08f, 0.25f},
    {Icon::Play, "play", {{55, 64}, {44, 30}, {44, 98}, {92, 64}}, {{100, 30}, {100, 100}, {30, 64}}, 0.12f, 0.3f},
    {Icon::Next,
     "next level",
     {{60, 64}, {92, 64}, {104, 64}, {104, 96}},
     {{80, 30}, {80, 98}, {30, 64}},
     0.14f,
     0.35f},
    {Icon::SoundOn,
     "sound on",
     {{30, 64}, {60, 64}, {94, 64}, {112, 64}},
     {{85, 64}, {103, 64}, {60, 110}},
     0.1f,
     0.35f},
    {Icon::SoundOff,
     "sound off",
     {{30, 64}, {60, 64}, {97, 64}, {84, 46}, {110, 82}},
     {{97, 44}, {97, 84}, {60, 110}},
     0.1f,
     0.35f},
    {Icon::Hand, "hand", {{64, 46}, {44, 90}, {57, 100}, {25, 65}}, {{50, 100}, {110, 30}}, 0.15f, 0.4f},
    {Icon::Drop, "drop", {{64, 28}, {64, 90}, {64, 55}, {44, 63}}, {{36, 90}, {92, 90}, {64, 8}}, 0.08f, 0.3f},
    {Icon::Convert,
     "start cutting",
     {{42, 48}, {86, 48}, {64, 66}, {45, 100}},
     {{42, 34}, {86, 34}, {64, 110}},
     0.06f,
     0.3f},
    {Icon::Walk, "walk", {{70, 104}, {60, 65}, {76, 18}, {42, 22}}, {{100, 100}, {20, 100}}, 0.06f, 0.3f},
    {Icon::SwitchHand,
     "switch hand",
     {{14, 63}, {114, 65}, {64, 102}, {64, 26}},
     {{64, 64}, {110, 110}, {18, 18}},
     0.12f,
     0.4f},
    {Icon::ChairVacant, "vacant chair", {{58, 94}, {66, 62}, {66, 34}, {66, 12}}, {{92, 104}, {20, 34}}, 0.1f, 0.35f},
    {Icon::ChairWaiting,
     "waiting chair",
     {{58, 94}, {66, 62}, {92, 104}, {92, 78}},
     {{20, 34}, {110, 40}},
     0.12f,
     0.4f},
    {Icon::Clock, "clock", {{64, 114}, {14, 64}, {64, 90}, {84, 57}}, {{40, 40}, {4, 4}}, 0.15f, 0.4f},
    {Icon::Check, "check", {{28, 64}, {54, 36}, {100, 94}}, {{30, 100}, {90, 30}}, 0.08f, 0.3f},
    {Icon::Restart, "restart", {{26, 64}, {64, 26}, {102, 64}, {62, 115}}, {{64, 64}, {110, 110}}, 0.12f, 0.4f},
    {Icon::Home,
     "home",
     {{64, 100}, {22, 67}, {106, 67}, {40, 40}, {88, 20}},
     {{64, 20}, {20, 100}, {108, 100}},
     0.25f,
     0.5f},
    {Icon::Video,
     "video",
     {{52, 64}, {110, 64}, {100, 64}, {20, 40}},
     {{110, 100}, {110, 28}, {52, 100}},
     0.15f,
     0.45f},
    {Icon::Star,
     "star",
     {{64, 64}, {64, 114}, {16, 79}, {112, 79}, {34, 24}, {94, 24}},
     {{35, 104}, {93, 104}, {64, 12}},
     0.2f,
     0.5f},
    {Icon::Coin, "coin", {{64, 64}, {20, 64}, {64, 110}}, {{10, 10}, {118, 118}}, 0.5f, 0.65f},
    {Icon::ArrowLeft,
     "side arrow left",
     {{40, 64}, {68, 90}, {68, 38}, {100, 64}},
     {{80, 100}, {80, 28}, {14, 64}},
     0.12f,
     0.35f},
    {Icon::ArrowRight,
     "side arrow right",
     {{88, 64}, {60, 90}, {60, 38}, {28, 64}},
     {{48, 100}, {48, 28}, {114, 64}},
     0.12f,
     0.35f},
    {Icon::Scissors,
     "scissors",
     {{42, 48}, {86, 48}, {64, 66}, {83, 100}},
     {{42, 34}, {86, 34}, {64, 110}},
     0.06f,
     0.3f},
    // the menus
    {Icon::Gear, "settings", {{98, 64}, {110, 64}, {64, 30}}, {{64, 64}, {10, 10}}, 0.3f, 0.5f},
    {Icon::Lock, "padlock", {{30, 44}, {64, 106}, {90, 20}}, {{64, 50}, {64, 90}, {10, 110}}, 0.28f, 0.46f},
    {Icon::Power, "leave", {{24, 60}, {64, 100}, {100, 40}}, {{64, 40}, {50, 98}, {10, 10}}, 0.18f, 0.36f},
    {Icon::More, "more", {{64, 28}, {64, 64}, {64, 100}}, {{64, 46}, {64, 82}, {30, 64}}, 0.05f, 0.14f},
    {Icon::Bag, "more games", {{64, 48}, {64, 106}, {30, 30}}, {{64, 90}, {10, 10}}, 0.28f, 0.46f},
    {Icon::Globe, "social page", {{16, 64}, {64, 64}, {86, 64}}, {{36, 76}, {10, 10}}, 0.28f, 0.46f},
    {Icon::Camera, "second social page", {{20, 58}, {64, 58}, {64, 96}}, {{84, 58}, {10, 110}}, 0.26f, 0.44f},
    {Icon::Pot, "kitchen", {{64, 48}, {64, 84}, {16, 60}}, {{20, 100}, {64, 110}}, 0.26f, 0.44f},
    {Icon::Gift, "free level", {{40, 44}, {30, 82}, {36, 102}}, {{64, 44}, {48, 102}, {10, 10}}, 0.3f, 0.5f},
};

// Only the alpha counts as ink, so the colour an icon is drawn in does not matter here. The points
// must lie within 0 to 127.
float Alpha(const engine::Texture& t, P p) { return t.GetPixel(p.x, p.y).a; }

TEST(ScreenPictures, EveryIconInksItsShapeAndKeepsItsGaps) {
    // One flag per icon number, which relies on Gift having the highest one. When an icon is added
    // behind it, this size has to follow: a table entry for that icon would index past the end,
    // and a forgotten entry would go unnoticed.
    std::vector<bool> covered(static_cast<size_t>(Icon::Gift) + 1, false);
    for (const IconCase& c : kIcons) {
        SCOPED_TRACE(c.name);
        covered[static_cast<size_t>(c.icon)] = true;
        const engine::SpritePtr s = IconSprite(c.icon);
        // A failed ASSERT leaves the whole test at once, because the pixel reads below make no
        // sense on a null picture or one of another size. The icons after it and the final tally
        // are then not looked at.
        ASSERT_TRUE(s && s->texture);
        const engine::Texture& t = *s->texture;
        ASSERT_EQ(t.width(), 128);
        ASSERT_EQ(t.height(), 128);
        // EXPECT lets the loop go on, so one run lists all the wrong points of an icon. An alpha
        // of exactly 0.5 fails both as ink and as gap.
        for (P p : c.ink) EXPECT_GT(Alpha(t, p), 0.5f) << "nothing drawn at " << p.x << "," << p.y;
        for (P p : c.clear) EXPECT_LT(Alpha(t, p), 0.5f) << "ink in the gap at " << p.x << "," << p.y;
        int inked = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) inked += t.GetPixel(x, y).a > 0.5f;
        // Share of the 16384 pixels that are more than half opaque. For Pause, the limits 0.08 and
        // 0.25 mean 1311 to 4096 inked pixels.
        const float cover = static_cast<float>(inked) / (128.0f * 128.0f);
        EXPECT_GE(cover, c.minCover);
        EXPECT_LE(cover, c.maxCover);
    }
    for (size_t i = 0; i < covered.size(); ++i) EXPECT_TRUE(covered[i]) << "icon " << i << " has no case";
}

// Compares red, green and blue to within 0.02, about 5 steps of 255, which leaves room for 8-bit
// rounding. Alpha is left out.
bool Near(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

// The picture of a customer's wanted cut is their face in their hair colour:
// hair on the crown, skin on the chin (no beard unless asked), and the cut's
// outline beside the jaw (only the full cut comes down so far).
TEST(ScreenPictures, AWantedPictureWearsTheCustomersOwnColoursAndCut) {
    using salon::content::PortraitCut;
    using salon::content::PortraitLook;
    struct Case {
        const char* name;
        PortraitLook look;
        bool hairBesideTheFace;
    };
    const engine::Color grey{0.62f, 0.62f, 0.64f, 1}, dark{0.45f, 0.30f, 0.22f, 1}, green{0.2f, 0.7f, 0.3f, 1};
    // Between them the looks try a beard and no beard, and cuts with and without hair beside the
    // face. Hair and skin must differ by 0.02 or more in some channel, or the chin check could not
    // tell a beard from bare skin.
    const Case cases[] = {
        {"grey crop", {dark, green, grey, grey, PortraitCut::Crop, false}, false},
        {"full mane", {{0.98f, 0.85f, 0.74f, 1}, green, grey, {0.9f, 0.2f, 0.6f, 1}, PortraitCut::Full, false}, true},
        {"bearded flat top", {dark, green, grey, {0.1f, 0.1f, 0.1f, 1}, PortraitCut::FlatTop, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::SpritePtr s = salon::content::PortraitSprite(c.look);
        ASSERT_TRUE(s && s->texture);
        const engine::Texture& t = *s->texture;
        // The probes are fixed pixels, so they depend on where PortraitSprite places the face: if
        // the face moves, they have to move with it.
        EXPECT_TRUE(Near(t.GetPixel(64, 104), c.look.hair)) << "the crown";
        EXPECT_TRUE(Near(t.GetPixel(64, 72), c.look.skin)) << "the forehead";
        EXPECT_TRUE(Near(t.GetPixel(53, 64), c.look.eyes)) << "an eye";
        EXPECT_TRUE(Near(t.GetPixel(50, 38), c.look.beard ? c.look.hair : c.look.skin)) << "the chin";
        // Comparing two truth values checks both directions: the full mane must show hair at this
        // point, and the crop and the flat top must not.
        EXPECT_EQ(Near(t.GetPixel(30, 44), c.look.hair), c.hairBesideTheFace) << "beside the face";
    }
    using salon::content::PortraitCutOf;
    // A style's name need not match the cut it is drawn with: Undercut gets the flat top and Bob
    // the side part.
    EXPECT_EQ(PortraitCutOf("Crop"), PortraitCut::Crop);
    EXPECT_EQ(PortraitCutOf("Undercut"), PortraitCut::FlatTop);
    EXPECT_EQ(PortraitCutOf("Bob"), PortraitCut::SidePart);
    EXPECT_EQ(PortraitCutOf("Mane"), PortraitCut::Full);
}

}  // namespace
