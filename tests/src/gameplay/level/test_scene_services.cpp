// The manager's scene services: cutting sides, the tool rack, aprons,
// indicators, the customer call and orders, the press-and-hold hint, the
// style thumbnail and the small scene helpers.

#include "src/common/Tags.h"
#include "src/frontend/Dialogue.h"
#include "tests/src/gameplay/level/SalonTestScene.h"

namespace salon::test {
namespace {

// Checks the manager's scene methods by calling them straight on m and reading the outcome from
// scene objects, the indicator overlay, the log and the trace. The fixture builds level 3 with two
// chairs, then adds three cutting sides, a rig to move between them and a dialogue bar. The level
// number matters later, because the order count is looked up by it.
class SceneServices : public SalonTest {
protected:
    void SetUp() override {
        SalonTest::SetUp();
        Tags::Register();
        Build({.levelNum = 3, .chairs = 2});
        e.Build([&] {
            for (int s = 0; s < 3; ++s) {
                single.push_back(e.CreateObject("Single" + std::to_string(s)));
                multi.push_back(e.CreateObject("Multi" + std::to_string(s)));
                // The piece lists and the poses are parallel: entry s of each belongs to side s,
                // so all three must be filled in the same order.
                m->hairChunksSingleMesh.emplace_back(single.back());
                m->hairChunksMultiMesh.emplace_back(multi.back());
                engine::GameObject* pose = e.CreateObject("SidePose" + std::to_string(s));
                // The x position equals the side's index, so the rig's position alone tells which
                // pose was applied: side 2 must put it at (2, 1, 0).
                pose->transform().SetLocalPosition({static_cast<float>(s), 1, 0});
                pose->transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(s), 0});
                m->playerSidesPos.emplace_back(&pose->transform());
            }
            m->cuttingPlayer = &e.CreateObject("CuttingRig")->transform();
            engine::GameObject* dlg = e.CreateObject("DialogueBar");
            dialogue = dlg->AddComponent<Dialogue>();
            dialogue->dlgTxt = engine::CreateText(e, "DialogueText", &hud->transform(), "", {300, 40});
        });
        e.Step(1.0f / 60.0f);
    }
    std::vector<engine::GameObject*> single, multi;
    Dialogue* dialogue = nullptr;
};

TEST_F(SceneServices, OnlyTheSideBeingCutIsPresentAsPieces) {
    // Asking for side 2 twice shows that repeating the current side leaves it cut as pieces; going
    // on to 0 shows that the side before it is made whole again.
    for (int side : {2, 2, 0}) {
        m->ChangeCuttingSide(side);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(single[static_cast<size_t>(s)]->activeSelf(), s != side) << side;
            EXPECT_EQ(multi[static_cast<size_t>(s)]->activeSelf(), s == side) << side;
        }
        EXPECT_EQ(m->side, side);
        EXPECT_EQ(m->cuttingPlayer->localPosition(), (engine::Vec3{static_cast<float>(side), 1, 0}));
    }
    // Sides 0 to 2 exist, so 5 is out of range. The side stays at 0, where the loop's last pass
    // left it.
    m->ChangeCuttingSide(5);
    EXPECT_EQ(m->side, 0) << "a side that does not exist changes nothing";
    EXPECT_TRUE(multi[0]->activeSelf());
    EXPECT_TRUE(Logged("no cutting side 5"));
}

TEST_F(SceneServices, TheRackTurnsPickableAndBackLeavingOtherTagsAlone) {
    engine::GameObject* a = e.CreateObject("Scissors");
    engine::GameObject* b = e.CreateObject("Razor");
    b->SetTag(Tags::Pickable);
    engine::GameObject* held = e.CreateObject("HeldTrimmer");
    held->SetTag(Tags::Picked);
    // The rack covers an untagged tool, one already pickable, one in a hand and an empty entry,
    // which both calls have to step over. Retagging the held one would lose the mark that it is
    // picked.
    m->tools = {a, b, held, nullptr};
    m->MakeToolsPickable();
    EXPECT_EQ(a->tag(), Tags::Pickable);
    EXPECT_EQ(held->tag(), Tags::Picked);
    m->MakeToolsNotPickable();
    EXPECT_EQ(a->tag(), Tags::Untagged);
    EXPECT_EQ(b->tag(), Tags::Untagged);
    EXPECT_EQ(held->tag(), Tags::Picked);
}

TEST_F(SceneServices, AnApronIsHungOnTheHangerWithoutAParent) {
    m->apronHangingPoint->SetRotation(engine::Quat::Euler({0, 45, 0}));
    engine::Transform* a = m->GenerateApron();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->position(), m->apronHangingPoint->position());
    EXPECT_NE(m->GenerateApron(), a) << "each call hangs a new one";
}

TEST_F(SceneServices, IndicatorOperationsKeepTheRightTargetsMarked) {
    engine::Transform* chair0 = &chairs[0]->transform();
    engine::Transform* chair1 = &chairs[1]->transform();
    engine::Transform* hanger = m->apronHangingPoint.get();
    m->AddIndicatorTarget(chair0, 0);
    // The second argument is the indicator's kind. Both chairs use kind 0, so the second replaces
    // the first and the count stays at 1.
    m->AddIndicatorTarget(chair1, 0);
    EXPECT_EQ(overlay->count(), 1);
    EXPECT_FALSE(overlay->ViewOf(chair0).exists) << "a second target takes the first one's arrow away";
    EXPECT_TRUE(overlay->ViewOf(chair1).exists);

    m->AddReplacingIndicator(hanger, 1);
    EXPECT_EQ(overlay->count(), 2) << "another kind's indicator stays";
    // Kind 1 moves from the hanger to chair 0 while chair 1 keeps kind 0, so the count is still 2.
    // Removing chair 1 then leaves one.
    m->AddReplacingIndicator(chair0, 1);
    EXPECT_EQ(overlay->count(), 2);
    EXPECT_FALSE(overlay->ViewOf(hanger).exists);
    m->RemoveIndicator(chair1);
    EXPECT_EQ(overlay->count(), 1);
    m->RemoveAllIndicators();
    EXPECT_EQ(overlay->count(), 0);
    EXPECT_FALSE(TraceOf("indicator").empty());
}

TEST_F(SceneServices, TheCustomerCallRingsAndAsksForTheOrder) {
    m->customerBell = engine::AudioClip::Tone("bell", 880, 0.3f);
    m->CustomerCall();
    Run(0.1f);
    EXPECT_EQ(dialogue->curDlg, "Pick Up Menu & Take Order From Customer.");
}

TEST_F(SceneServices, TheLevelCompletesASecondAfterTheLastOrderIsPlaced) {
    engine::GameObject* orders = e.CreateObject("OrderPlace");
    std::vector<engine::GameObject*> spots;
    // Spots 0 to 10 make the order count usable directly as a child index: spot 0 is marked when
    // the menu is picked, and spot 3 serves an order of three.
    for (int i = 0; i <= 10; ++i) {
        spots.push_back(e.CreateObject("Spot" + std::to_string(i), &orders->transform()));
        spots.back()->SetActive(false);
    }
    m->OrderPlace = orders;
    m->menu = &e.CreateObject("Menu")->transform();
    // Level n reads entry n - 1, so level 3 finds the count 3 in the third entry. The other
    // entries are 1, so a lookup that is off by one would show the wrong spot.
    m->OrdersCountLevelwise = {1, 1, 3, 1, 1, 1, 1, 1, 1, 1};

    m->MenuIndicator();
    EXPECT_TRUE(overlay->ViewOf(m->menu.get()).exists);
    m->MenuPicked();
    EXPECT_TRUE(overlay->ViewOf(&spots[0]->transform()).exists);
    EXPECT_FALSE(overlay->ViewOf(m->menu.get()).exists);

    m->OrderPlacing();
    EXPECT_TRUE(spots[3]->activeSelf());
    EXPECT_EQ(m->generalOrderPlacingPositions.get(), &spots[3]->transform());
    // Two of the three orders are placed, and even two seconds later the level must not be
    // complete.
    m->PingOnEachOrderPlacement();
    m->PingOnEachOrderPlacement();
    Run(2.0f);
    EXPECT_FALSE(m->GPED);
    m->PingOnEachOrderPlacement();
    e.Step(1.0f / 60.0f);
    EXPECT_TRUE(m->GPED);
    EXPECT_FALSE(m->LevelCompSoundPlay);
    // The ending is timed from the third placement: one frame plus 0.9 s is about 0.92 s, still
    // short of the second, and another 0.2 s brings it to about 1.12 s, past it.
    Run(0.9f);
    EXPECT_FALSE(m->LevelCompSoundPlay);
    Run(0.2f);
    EXPECT_TRUE(m->LevelCompSoundPlay);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    // With the list empty there is no entry for level 3, and the call has to report that instead
    // of reading past the end.
    m->OrdersCountLevelwise.clear();
    m->OrderPlacing();
    EXPECT_TRUE(Logged("no order count for level 3"));
}

TEST_F(SceneServices, ThePressAndHoldHintShowsOncePerInstallation) {
    engine::GameObject* hint = Panel(&hud->transform(), "PressAndHold", true);
    auto* tween = hint->AddComponent<engine::TweenScale>();
    tween->from = {0, 0, 0};
    tween->to = {1, 1, 1};
    tween->duration = 0.25f;
    // The hint starts at the tween's from scale, so it is invisible until the call plays the
    // tween.
    hint->transform().SetLocalScale({0, 0, 0});
    m->ShowPressAndHold(hint);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::PNH), "Shown");
    Run(1.0f);
    EXPECT_EQ(hint->transform().localScale(), engine::Vec3::one());
    // Together with the first second this makes 4.5 s, enough for the 4 s wait and the 0.25 s
    // shrink.
    Run(3.5f);
    EXPECT_EQ(hint->transform().localScale(), engine::Vec3::zero()) << "4 s later it shrinks away";

    m->ShowPressAndHold(hint);
    Run(1.0f);
    EXPECT_EQ(hint->transform().localScale(), engine::Vec3::zero()) << "a second call does nothing";
}

TEST_F(SceneServices, TheStyleThumbnailToggles) {
    engine::GameObject* thumb = Panel(&hud->transform(), "StyleThumb", true);
    auto* tween = thumb->AddComponent<engine::TweenScale>();
    tween->from = {1, 1, 1};
    tween->to = {3, 3, 3};
    tween->duration = 0.2f;
    m->TaskStyle = tween;
    m->StylesDialogue();
    Run(0.5f);
    EXPECT_EQ(thumb->transform().localScale(), (engine::Vec3{3, 3, 3}));
    m->StylesDialogue();
    Run(0.5f);
    EXPECT_EQ(thumb->transform().localScale(), engine::Vec3::one());
    // The third press guards the replay: playing backwards must not leave the tween unable to run
    // forwards from scale 1 to 3 again.
    m->StylesDialogue();
    Run(0.5f);
    EXPECT_EQ(thumb->transform().localScale(), (engine::Vec3{3, 3, 3})) << "expands again from its start";
}

TEST_F(SceneServices, SceneHelpers) {
    engine::GameObject* a = e.CreateObject("A");
    m->objectsToDisable = {a};
    m->DisableObjects();
    EXPECT_FALSE(a->activeSelf()) << "the first call hides";
    m->DisableObjects();
    EXPECT_TRUE(a->activeSelf());

    m->BarberController = e.CreateObject("Barber");
    m->GameCharacter = e.CreateObject("Character");
    m->FPSPlayer->SetActive(true);
    // Moved off the origin first, so that the zero position checked below can come only from the
    // reset.
    m->FPSPlayer->transform().SetPosition({4, 0, 4});
    m->SetStateOfEverythingBack();
    EXPECT_FALSE(m->FPSPlayer->activeSelf());
    EXPECT_EQ(m->FPSPlayer->transform().position(), engine::Vec3::zero());
    EXPECT_FALSE(m->BarberController->activeSelf());
    EXPECT_FALSE(m->GameCharacter->activeSelf());

    // The points are 5 apart (3, 4, 5 triangle). A distance equal to the threshold counts as near,
    // and 4.99 does not reach. Comparing axis by axis would wrongly accept the second case, since
    // neither 3 nor 4 exceeds 4.99.
    EXPECT_TRUE(Manager::FastApproximatly({0, 0, 0}, {3, 4, 0}, 5.0f));
    EXPECT_FALSE(Manager::FastApproximatly({0, 0, 0}, {3, 4, 0}, 4.99f));
}

}  // namespace
}  // namespace salon::test
