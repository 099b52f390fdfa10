// The result screenshot: captured offscreen at the hand-in without the user
// interface, read back onto the results panel; and the panel going on
// without a picture when none can be read.

#include "engine/backend/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/storage/Png.h"
#include "src/gameplay/ResultScreenshot.h"
#include "tests/src/gameplay/level/SalonTestScene.h"

namespace salon::test {
namespace {

constexpr int kW = 320, kH = 240;

class ResultScreenshotDrawn : public SalonTest {
protected:
    engine::ServiceSettings ServiceSettings() const override {
        engine::ServiceSettings s = SalonTest::ServiceSettings();
        s.display.width = kW;
        s.display.height = kH;
        s.display.noRender = false;
        return s;
    }
    void SetUp() override {
        SalonTest::SetUp();
        renderer = services.renderer;
    }
    engine::Renderer* renderer = nullptr;
};

TEST_F(ResultScreenshotDrawn, TheHandInCapturesTheSceneWithoutTheInterfaceAndShowsIt) {
    if (renderer->isNull()) GTEST_SKIP() << "no offscreen GL: " << renderer->fallbackReason();
    Build({.levelNum = 1});
    e.Build([&] {
        engine::GameObject* cam = e.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<engine::Camera>();
        c->backgroundColor = {0.0f, 0.6f, 0.0f, 1.0f};
        // A white panel over the whole play screen: it must not be in the picture.
        engine::Image* cover = engine::CreateImage(e, "Cover", &hud->transform(), {10, 10});
        cover->gameObject().GetComponent<engine::RectTransform>()->Stretch();
        cover->raycastTarget = false;
    });
    ASSERT_TRUE(RunUntil([&] { return !level->waitingCustomers.empty(); }, 5.0f));
    e.Step(1.0f / 60.0f);
    Cut(*First(), 0.9f);
    HandIn();

    ASSERT_FALSE(TraceOf("screenshot").empty());
    EXPECT_TRUE(Has(TraceOf("screenshot").back(), {{"file", ResultScreenshot::kFileName}}));
    engine::RgbaImage shot;
    ASSERT_TRUE(engine::ReadPngFile(engine::DataFolder::Resolve(ResultScreenshot::kFileName), shot));
    EXPECT_EQ(shot.width, engine::Screen::width());
    EXPECT_EQ(shot.height, engine::Screen::height());
    const uint8_t* centre = &shot.rgba[(static_cast<size_t>(kH / 2) * kW + kW / 2) * 4];
    EXPECT_LT(centre[0], 40) << "the interface is hidden while the screen is captured";
    EXPECT_GT(centre[1], 110);
    EXPECT_TRUE(hud->activeSelf()) << "the interface is never switched off";
    EXPECT_TRUE(hud->GetComponent<engine::Canvas>()->enabled()) << "and draws again after the capture";

    ASSERT_NE(m->LEScreenShot->sprite, nullptr);
    EXPECT_EQ(m->LEScreenShot->sprite->texture->width(), kW);
    EXPECT_EQ(m->LEScreenShot->sprite->texture->height(), kH);
    EXPECT_EQ(m->LEScreenShot->sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
}

using ResultScreenshotMissing = SalonTest;

TEST_F(ResultScreenshotMissing, WithNothingToReadThePanelGoesOnWithoutAPictureWithinTwoSeconds) {
    // Nothing draws in this world, so no capture is ever written.
    StartLevel({.levelNum = 1});
    Cut(*First(), 0.9f);
    const double start = e.unscaledTime();
    HandIn();
    EXPECT_TRUE(Logged("result screenshot 'Level.png' could not be read"));
    EXPECT_EQ(m->LEScreenShot->sprite, nullptr);
    EXPECT_TRUE(Has(TraceOf("results").back(), {{"variant", "complete"}}));
    // Fade, panel waits, the judgement, at most 2 s for the picture, then
    // the counts: well under the time a decode that never ends would take.
    EXPECT_LT(e.unscaledTime() - start, 8.0);
}

TEST_F(ResultScreenshotMissing, ADamagedFileIsNotShownEither) {
    StartLevel({.levelNum = 1});
    Cut(*First(), 0.9f);
    m->LEScreenShot->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4), {0, 0, 4, 4});
    // The capture (none here) would replace the file; a broken one appears
    // after the old one is deleted, as a failed write might leave it.
    m->DoneBtn->SetActive(true);
    ASSERT_TRUE(services.ui->Click(*done));
    Run(0.2f);
    engine::DataFolder::WriteAllBytes(ResultScreenshot::kFileName, {0x89, 'P', 'N', 'G', 1, 2, 3});
    ASSERT_TRUE(RunUntil([&] { return !TraceOf("results").empty(); }, 10.0f));
    EXPECT_EQ(m->LEScreenShot->sprite, nullptr);
    EXPECT_TRUE(Logged("could not be read"));
}

}  // namespace
}  // namespace salon::test
