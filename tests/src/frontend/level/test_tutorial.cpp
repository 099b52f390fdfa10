// The tap-to-start overlay and the indicator guide for the first customer.

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/frontend/Tutorial.h"
#include "src/frontend/indicators/OffScreenIndicator.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/gameplay/IndicatorControl.h"
#include "src/interaction/AdjustMe.h"
#include "src/interaction/AdjustingPoint.h"
#include "src/interaction/Pickable.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

// Activates a piece of player guidance, steps frames and reads back what it shows. The first
// fixture builds a small HUD with a hidden overlay that must stop time, raise two pointers, fill
// two rings and then wait for Tap to undo it all. The second builds the objects a guide follows
// and advances it by setting their fields directly, with no player input. Both keep the tested
// object inactive during setup, so its references are in place and its first frame is known.
class TapToStart : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        e.Build([&] {
            engine::Canvas* hud = engine::CreateCanvas(e, "HUD");
            engine::Transform* h = &hud->transform();
            // The order of creation sets the sibling order the test relies on: left pointer 0,
            // joystick 1, right pointer 2, overlay 3.
            pointerL = &engine::CreateUIObject(e, "LeftPointer", h)->transform();
            engine::CreateUIObject(e, "Joystick", h);
            pointerR = &engine::CreateUIObject(e, "RightPointer", h)->transform();
            overlayObj = engine::CreateUIObject(e, "TutorialOverlay", h);
            // Hidden before the component is added, so the tutorial does not begin while its
            // fields are still empty.
            overlayObj->SetActive(false);
            tutorial = overlayObj->AddComponent<Tutorial>();
            engine::Transform* o = &overlayObj->transform();
            // Looping over the addresses of the members gives both rings the same start: hidden,
            // of the filled type and empty.
            for (engine::Image** ring : {&left, &right}) {
                *ring = engine::CreateImage(e, ring == &left ? "LeftRing" : "RightRing", o, {80, 80});
                (*ring)->type = engine::Image::Type::Filled;
                (*ring)->SetFillAmount(0.0f);
                (*ring)->gameObject().SetActive(false);
            }
            tutorial->leftCircle = left;
            tutorial->rightCircle = right;
            for (engine::GameObject** part : {&lArrow, &rArrow, &text}) {
                *part = engine::CreateUIObject(e, "Part", o);
                (*part)->SetActive(false);
            }
            tutorial->lArrow = lArrow;
            tutorial->rArrow = rArrow;
            tutorial->Text = text;
            tutorial->lCrossHair = pointerL;
            tutorial->rCrossHair = pointerR;
        });
        // This frame passes with the overlay hidden, so it uses up none of the ten ring frames.
        e.Step(1.0f / 60.0f);
    }
    engine::Transform* pointerL = nullptr;
    engine::Transform* pointerR = nullptr;
    engine::GameObject* overlayObj = nullptr;
    Tutorial* tutorial = nullptr;
    engine::Image* left = nullptr;
    engine::Image* right = nullptr;
    engine::GameObject *lArrow = nullptr, *rArrow = nullptr, *text = nullptr;
};

TEST_F(TapToStart, StopsPlayFillsTheRingsInTenFramesAndResumesOnTap) {
    overlayObj->SetActive(true);
    e.Step(1.0f / 60.0f);  // its first frame: the first tenth
    // Game time stands still from here on, yet the rings keep filling, so their progress cannot
    // depend on scaled time.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(left->gameObject().activeSelf());
    EXPECT_TRUE(right->gameObject().activeSelf());
    // Later siblings draw on top. Of the HUD's four children the left pointer must now be at 2 and
    // the right at 3, which leaves the overlay below them.
    EXPECT_EQ(pointerL->GetSiblingIndex(), pointerL->parent()->childCount() - 2)
        << "both pointers draw over the overlay";
    EXPECT_EQ(pointerR->GetSiblingIndex(), pointerR->parent()->childCount() - 1);
    // Eight more frames make nine in all, so the rings stand at about 0.9 and the text must still
    // be hidden.
    for (int frame = 2; frame <= 9; ++frame) e.Step(1.0f / 60.0f);
    EXPECT_LT(left->fillAmount(), 1.0f);
    EXPECT_FALSE(text->activeSelf());
    e.Step(1.0f / 60.0f);  // the tenth
    EXPECT_FLOAT_EQ(left->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(right->fillAmount(), 1.0f);
    EXPECT_TRUE(lArrow->activeSelf());
    EXPECT_TRUE(rArrow->activeSelf());
    EXPECT_TRUE(text->activeSelf());

    tutorial->Tap();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(overlayObj->activeSelf());
    EXPECT_FALSE(left->gameObject().activeSelf());
    // Both go back to index 1, the right one last.
    EXPECT_EQ(pointerR->GetSiblingIndex(), 1);
    // The open overlay left the order joystick, overlay, left, right. Moving the left pointer to
    // index 1 and then the right one to index 1 pushes the left to 2 and the overlay to 3, so the
    // overlay is last again.
    EXPECT_EQ(pointerL->GetSiblingIndex(), 2);
}

// Sets up the overlay and the four objects the guide watches. A test moves the guide on by
// changing one field, then lets a few frames run so that it can react.
class Guide : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        e.Build([&] {
            engine::GameObject* cam = e.CreateObject("MainCamera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
            engine::Canvas* canvas = engine::CreateCanvas(e, "IndicatorCanvas");
            overlay = engine::CreateUIObject(e, "Indicators", &canvas->transform())->AddComponent<OffScreenIndicator>();
            apron = e.CreateObject("Apron")->AddComponent<Pickable>();
            point = e.CreateObject("ApronPoint")->AddComponent<AdjustingPoint>();
            scissors = e.CreateObject("Scissors")->AddComponent<Pickable>();
            chair = e.CreateObject("Converter")->AddComponent<ControllerConverter>();
            guideObj = e.CreateObject("IndicatorGuide");
            // Inactive until the test starts it, which also lets a test take a reference away
            // first.
            guideObj->SetActive(false);
            guide = guideObj->AddComponent<IndicatorControl>();
            guide->indicatorMgr = overlay;
            guide->aprin = apron;
            guide->aprinAdjustingPoint = point;
            guide->scissor = scissors;
            guide->customerLocation = chair;
        });
        e.Step(1.0f / 60.0f);
    }
    // Returns the first marked object in the order the guide visits them, or null. A second mark
    // would go unseen here, so the test checks the overlay's count as well.
    const engine::Transform* Marked() {
        for (const engine::Transform* t :
             {&apron->transform(), &point->transform(), &scissors->transform(), &chair->transform()})
            if (overlay->ViewOf(t).exists) return t;
        return nullptr;
    }
    OffScreenIndicator* overlay = nullptr;
    Pickable* apron = nullptr;
    AdjustingPoint* point = nullptr;
    Pickable* scissors = nullptr;
    ControllerConverter* chair = nullptr;
    engine::GameObject* guideObj = nullptr;
    IndicatorControl* guide = nullptr;
};

TEST_F(Guide, TheIndicatorMovesFromApronSpotToScissorsToTheChair) {
    guideObj->SetActive(true);
    Run(0.5f);
    EXPECT_EQ(overlay->count(), 0) << "nothing is marked before the apron is picked";

    apron->Picked = true;
    Run(0.1f);
    EXPECT_EQ(Marked(), &point->transform());
    EXPECT_EQ(overlay->count(), 1);

    scissors->Picked = true;  // out of order: the guide still waits for the apron to go on
    Run(0.1f);
    EXPECT_EQ(Marked(), &point->transform());
    // Any object in curObj tells the guide that the apron is on. The scissors were picked earlier,
    // so their stage is passed over and the chair is marked within the same 0.1 seconds.
    point->curObj = e.CreateObject("PutOnApron")->AddComponent<AdjustMe>();
    Run(0.1f);
    EXPECT_EQ(Marked(), &chair->transform()) << "the scissors were already in hand";

    // The chair is the last stage, so reaching it must leave nothing marked.
    chair->triggered = true;
    Run(0.1f);
    EXPECT_EQ(overlay->count(), 0);
}

TEST_F(Guide, AGuideMissingItsObjectsStaysOffAndSaysWhy) {
    // Cleared before activation, so the guide starts out incomplete.
    guide->scissor = nullptr;
    guideObj->SetActive(true);
    // In a complete guide this pick marks the apron point, as the test above shows. A count of
    // zero therefore means the guide is off and not merely waiting.
    apron->Picked = true;
    Run(0.2f);
    EXPECT_EQ(overlay->count(), 0);
    EXPECT_TRUE(Logged("the guide stays off"));
}

}  // namespace
}  // namespace salon
