// The window's stored place: what is written reads back, and a damaged
// file is refused with its reason.
#include <gtest/gtest.h>

#include "engine/backend/WindowPlace.h"

using engine::WindowPlace;

TEST(WindowPlace, WhatIsWrittenReadsBack) {
    WindowPlace p;
    p.x = -1200;
    p.y = 40;
    p.width = 1600;
    p.height = 900;
    p.fullScreen = true;
    WindowPlace back;
    std::string error;
    ASSERT_TRUE(WindowPlace::Parse(p.Format(), back, error)) << error;
    EXPECT_EQ(back.x, -1200);
    EXPECT_EQ(back.y, 40);
    EXPECT_EQ(back.width, 1600);
    EXPECT_EQ(back.height, 900);
    EXPECT_TRUE(back.fullScreen);
    // Windows line ends and blank lines are no damage.
    ASSERT_TRUE(WindowPlace::Parse("x=1\r\n\r\ny=2\r\nwidth=800\r\nheight=600\r\nfullscreen=0\r\n", back, error))
        << error;
    EXPECT_FALSE(back.fullScreen);
}

TEST(WindowPlace, ADamagedFileIsRefusedWithItsReason) {
    const std::string good = "x=10\ny=20\nwidth=800\nheight=600\nfullscreen=0\n";
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "x is missing"},
        {"x=10\ny=20\nwidth=800\nheight=600\n", "fullscreen is missing"},
        {good + "x=3\n", "given twice"},
        {"x=10\ny=20\nwidth=0\nheight=600\nfullscreen=0\n", "width must be"},
        {"x=10\ny=20\nwidth=800\nheight=99999999999\nfullscreen=0\n", "height must be"},
        {"x=10\ny=20\nwidth=800\nheight=600\nfullscreen=2\n", "fullscreen must be"},
        {"x=1e9\ny=20\nwidth=800\nheight=600\nfullscreen=0\n", "x must be"},
        {"x=10\ny= 20\nwidth=800\nheight=600\nfullscreen=0\n", "y must be"},
        {"x=10\ny=20\nwidth=800\nheight=600\nfullscreen=0\ncolour=red\n", "unknown key"},
        {std::string("x=10\0\n", 6), "x must be"},
        {"garbage\n", "not key=value"},
    };
    for (const Case& c : cases) {
        WindowPlace out;
        out.width = 7;
        std::string error;
        EXPECT_FALSE(WindowPlace::Parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(out.width, 7) << "a refused file changes nothing";
    }
}
