// Chairs and the switch between walking and barber mode: the convert button
// offered in a chair's volume while a hand holds a tool, the barber-mode
// twins, switching hands, and the customer's progress display.

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "src/common/Tags.h"
#include "src/gameplay/ControllerConverter.h"
#include "src/hair/CameraMovement.h"
#include "src/hair/Instrument.h"
#include "src/hair/InstrumentController.h"
#include "src/interaction/DummyHands.h"
#include "tests/src/gameplay/level/SalonTestScene.h"

namespace salon::test {
namespace {

// A tool with no cutting of its own: the switch only reads its pair index,
// grip point and pose.
class PlainTool final : public Instrument {
public:
    void PickedWorking(const engine::Touch&, uint32_t) override {}

protected:
    bool Cutting(const engine::Touch&) const override { return false; }
    engine::Vec3 dragOffset() const override { return {}; }
    engine::Vec2 rayScreenOffset() const override { return {}; }
};

// Drives the switch between walking and barber mode with a scripted player. A test puts a tool
// straight into a hand, walks the player into a chair's trigger volume so the converter learns its
// target and customer, then calls Shift, which enters barber mode or leaves it again. The fixture
// wires the converter to its panels, both pairs of hands and a list of barber-mode tools, and
// waits for the first customer to arrive.
class Seats : public SalonTest {
protected:
    void SetUp() override {
        SalonTest::SetUp();
        Tags::Register();
        Build({.levelNum = 2, .chairs = 2});
        e.Build([&] {
            engine::Transform* h = &hud->transform();
            converter = e.CreateObject("Converter")->AddComponent<ControllerConverter>();
            converter->handsController = hands;
            converter->ConversionBtn = Panel(h, "ConvertButton");
            converter->FPSControlPenal = Panel(h, "FPSControls", true);
            converter->BarberControlPenal = Panel(h, "BarberControls");
            converter->SwitchHandBtn = Panel(h, "SwitchHand");
            converter->Particles = e.CreateObject("ChairMarkers");
            barberHands = e.CreateObject("BarberHands")->AddComponent<DummyHands>();
            converter->dummyHandController = barberHands;
            engine::GameObject* barber = e.CreateObject("BarberController");
            orbit = barber->AddComponent<CameraMovement>();
            converter->instrumentController = barber->AddComponent<InstrumentController>();
            // The barber rig starts hidden, so finding it active after Shift proves that the
            // switch turned it on.
            barber->SetActive(false);
            // Two tools, each as a right and a left barber-mode version.
            for (const char* name : {"ScissorR", "ScissorL", "RazorR", "RazorL"}) {
                engine::GameObject* t = e.CreateObject(name);
                auto* tool = t->AddComponent<PlainTool>();
                tool->IKTarget = &e.CreateObject(std::string(name) + "Grip", &t->transform())->transform();
                // Taken before the tool is appended, so the poses run from 1 to 4 for entries 0 to
                // 3 and no tool has pose 0.
                tool->HoldPoseIndex = static_cast<int>(converter->instruments.size()) + 1;
                t->SetActive(false);
                // The order of the names fixes the entries: scissors right 0 and left 1, razor
                // right 2 and left 3. Version(i) and the pair indices below depend on it.
                converter->instruments.emplace_back(tool);
            }
            // The pair index names the right-hand version, and the left-hand one is the next
            // entry. The razor's 2 therefore means entry 2 in the right hand and entry 3 in the
            // left.
            scissors = HeldTool("Scissors", 0);
            razor = HeldTool("Razor", 2);
            // The apron can be picked up but has no Instrument component, which makes it the case
            // of a full hand without a tool.
            apron = e.CreateObject("HeldApron")->AddComponent<Pickable>();

            for (ControllerConversionTrigger* chair : chairs) {
                chair->controllerConvertor = converter;
                auto* volume = chair->gameObject().AddComponent<engine::BoxCollider>();
                volume->SetSize({1.5f, 2, 1.5f});
                // A trigger reports the player's entering and leaving without blocking the way, so
                // the player can stand at the chair's own position.
                volume->SetIsTrigger(true);
            }
            player = e.CreateObject("Player");
            player->SetTag(Tags::Player);
            player->transform().SetPosition({0, 0, -5});
            player->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1.8f, 0.5f});
            // Kinematic, so forces do not move the player away from where WalkTo puts it.
            player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        });
        // First needs a customer in the waiting list. If none arrives within 3 s the fatal failure
        // ends the setup, and the test body does not run with a null customer.
        ASSERT_TRUE(RunUntil([&] { return !level->waitingCustomers.empty(); }, 3.0f, kDt));
        e.Step(kDt);
        customer = First();
        seated = customer->sittingPositionInd;
        // Holds only for two chairs, numbered 0 and 1: a customer in chair 0 leaves 1 empty, and
        // the other way round.
        empty = 1 - seated;
    }

    // Puts the tool and the Pickable on one object, since the hands hold a Pickable while the pair
    // index is stored on the tool beside it.
    Pickable* HeldTool(const char* name, int pairIndex) {
        engine::GameObject* t = e.CreateObject(name);
        t->AddComponent<PlainTool>()->shiftControllerIndex = pairIndex;
        return t->AddComponent<Pickable>();
    }
    // Sets the position outright, then steps twice so that entering or leaving a volume has been
    // handled before the caller looks at the result.
    void WalkTo(const engine::Vec3& p) {
        player->transform().SetPosition(p);
        e.Step(kDt);
        e.Step(kDt);
    }
    void WalkIntoChair(int i) { WalkTo(chairs[static_cast<size_t>(i)]->transform().position()); }
    Instrument* Version(int i) const { return converter->instruments[static_cast<size_t>(i)].get(); }
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }

    static constexpr float kDt = 0.02f;
    ControllerConverter* converter = nullptr;
    DummyHands* barberHands = nullptr;
    CameraMovement* orbit = nullptr;
    Pickable* scissors = nullptr;
    Pickable* razor = nullptr;
    Pickable* apron = nullptr;
    engine::GameObject* player = nullptr;
    Customer* customer = nullptr;
    int seated = -1;  // the chair of the level's first customer
    int empty = -1;   // the other chair, never sat in
};

TEST_F(Seats, TheConvertButtonIsOfferedOnlyWhileInAChairsVolumeWithATool) {
    struct Case {
        const char* held;
        bool offered;
    };
    for (const Case c : {Case{"nothing", false}, Case{"apron", false}, Case{"scissors", true}}) {
        hands->curPicked = std::string(c.held) == "scissors" ? scissors
                           : std::string(c.held) == "apron"  ? apron
                                                             : nullptr;
        // Leaving a volume does not clear this flag, so it is reset before each case; otherwise an
        // earlier offer could pass for a new one.
        converter->triggered = false;
        WalkIntoChair(1);
        EXPECT_EQ(Shown(converter->ConversionBtn), c.offered) << c.held;
        EXPECT_EQ(converter->triggered, c.offered) << c.held;
        // The chair markers and the button take turns: the markers give way only when the button
        // is offered, and come back when the player walks out.
        EXPECT_EQ(Shown(converter->Particles), !c.offered) << c.held;
        if (c.offered) {
            EXPECT_EQ(converter->target.get(), chairs[1]->camTarget.get());
        }
        WalkTo({0, 0, -5});
        EXPECT_FALSE(Shown(converter->ConversionBtn)) << c.held;
        EXPECT_TRUE(Shown(converter->Particles)) << c.held;
    }
    // Not cleared on leaving: the guide waits for it.
    EXPECT_TRUE(converter->triggered);
}

TEST_F(Seats, ConvertingWithTheRightHandsToolEntersBarberModeAndBack) {
    hands->curPicked = scissors;
    WalkIntoChair(seated);
    // The first Shift enters barber mode. Pair index 0 in the right hand selects entry 0, and with
    // the left hand empty the left target must stay null.
    converter->Shift();
    EXPECT_EQ(converter->curControllerMode, ControllerModes::BarberMode);
    EXPECT_EQ(converter->curInstrument.get(), Version(0));
    EXPECT_TRUE(Version(0)->gameObject().activeSelf());
    EXPECT_FALSE(hands->transform().parent()->gameObject().activeSelf()) << "the walking rig is hidden";
    EXPECT_TRUE(converter->instrumentController->gameObject().activeSelf());
    EXPECT_EQ(orbit->target.get(), chairs[static_cast<size_t>(seated)]->camTarget.get());
    EXPECT_EQ(barberHands->RightTarget.get(), Version(0)->IKTarget.get());
    EXPECT_EQ(barberHands->LeftTarget.get(), nullptr);
    EXPECT_FALSE(Shown(converter->FPSControlPenal));
    EXPECT_TRUE(Shown(converter->BarberControlPenal));
    EXPECT_TRUE(Shown(converter->SwitchHandBtn));
    EXPECT_FALSE(Shown(converter->Particles));
    EXPECT_TRUE(customer->showProgress);

    // The same call leads back. It has to undo the whole first switch: tool hidden, walking rig
    // shown, hand target released, panels swapped and the customer's progress stopped.
    converter->Shift();
    EXPECT_EQ(converter->curControllerMode, ControllerModes::HandsControlMode);
    EXPECT_FALSE(Version(0)->gameObject().activeSelf());
    EXPECT_TRUE(hands->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(converter->instrumentController->gameObject().activeSelf());
    EXPECT_EQ(barberHands->RightTarget.get(), nullptr);
    EXPECT_TRUE(Shown(converter->FPSControlPenal));
    EXPECT_FALSE(Shown(converter->BarberControlPenal));
    EXPECT_FALSE(Shown(converter->SwitchHandBtn));
    EXPECT_FALSE(customer->showProgress);
    const auto modes = TraceOf("mode");
    // Exactly two entries, in this order, show that each Shift reports one change of mode.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_TRUE(Has(modes[0], {{"mode", "barber"}}));
    EXPECT_TRUE(Has(modes[1], {{"mode", "walking"}}));
}

TEST_F(Seats, AToolInEachHandLeavesTheLeftHandsVersionCurrent) {
    hands->curPicked = scissors;
    hands->leftCurPicked = razor;
    WalkIntoChair(seated);
    converter->Shift();
    // Razor pair index 2 plus one for the left hand gives entry 3. The scissors remain in the
    // right hand as entry 0, but the current instrument can be just one of the two.
    EXPECT_EQ(converter->curInstrument.get(), Version(3));
    EXPECT_EQ(barberHands->RightTarget.get(), Version(0)->IKTarget.get());
    EXPECT_EQ(barberHands->LeftTarget.get(), Version(3)->IKTarget.get());
    EXPECT_TRUE(Version(3)->gameObject().activeSelf());
}

TEST_F(Seats, SwitchingHandsTwiceReturnsTheToolToTheFirstHand) {
    hands->curPicked = scissors;
    WalkIntoChair(seated);
    converter->Shift();
    // The scissors go from entry 0 to its neighbour 1. The old version must be hidden and the
    // right target cleared, or the tool would appear in both hands.
    converter->SwitchHands();
    EXPECT_EQ(converter->curInstrument.get(), Version(1));
    EXPECT_EQ(barberHands->LeftTarget.get(), Version(1)->IKTarget.get());
    EXPECT_EQ(barberHands->RightTarget.get(), nullptr);
    EXPECT_FALSE(Version(0)->gameObject().activeSelf());
    EXPECT_TRUE(Version(1)->gameObject().activeSelf());
    converter->SwitchHands();
    EXPECT_EQ(converter->curInstrument.get(), Version(0));
    EXPECT_EQ(barberHands->RightTarget.get(), Version(0)->IKTarget.get());
    EXPECT_EQ(barberHands->LeftTarget.get(), nullptr);
    EXPECT_TRUE(Version(0)->gameObject().activeSelf());
    EXPECT_FALSE(Version(1)->gameObject().activeSelf());
    EXPECT_EQ(converter->curControllerMode, ControllerModes::BarberMode);
}

TEST_F(Seats, TheProgressDisplayRunsOnlyInBarberMode) {
    hands->curPicked = scissors;
    WalkIntoChair(seated);
    // Cut before the switch, so the bar has to pick up progress that already exists when barber
    // mode begins. Half is not enough for the Done button.
    Cut(*customer, 0.5f);
    converter->Shift();
    Run(0.1f, kDt);
    EXPECT_NEAR(m->innerBar->fillAmount(), 0.5f, 1e-3f);
    EXPECT_FALSE(m->DoneBtn->activeSelf());

    converter->Shift();
    // Progress moves on to 0.8 while walking. The bar staying at 0.5 through the next 4.5 s shows
    // that the display has really stopped and is not merely slow.
    Cut(*customer, 0.8f);
    Run(4.5f, kDt);
    EXPECT_NEAR(m->innerBar->fillAmount(), 0.5f, 1e-3f) << "the display stopped with barber mode";

    converter->Shift();
    Run(0.1f, kDt);
    EXPECT_NEAR(m->innerBar->fillAmount(), 0.8f, 1e-3f) << "and starts again with it";
    // The button was hidden at 0.5 and is offered at 0.8, so the pass mark lies between them, and
    // the customer is judged by the current progress.
    EXPECT_TRUE(m->DoneBtn->activeSelf());
}

TEST_F(Seats, AChairThatNeverHadACustomerStillLetsThePlayerCut) {
    hands->curPicked = scissors;
    WalkIntoChair(empty);
    // No one has sat here, so the converter has no customer. Shift must cope with that both on
    // entering and on leaving, as the progress calls have no one to go to.
    EXPECT_EQ(converter->curCustomer.get(), nullptr);
    converter->Shift();
    EXPECT_EQ(converter->curControllerMode, ControllerModes::BarberMode);
    EXPECT_TRUE(Logged("has no customer; barber mode runs without a progress display"));
    converter->Shift();
    EXPECT_EQ(converter->curControllerMode, ControllerModes::HandsControlMode);
}

TEST_F(Seats, AToolWhoseBarberTwinIsMissingStaysInWalkingMode) {
    // The list has entries 0 to 3, so 7 points past its end.
    scissors->gameObject().GetComponent<PlainTool>()->shiftControllerIndex = 7;
    hands->curPicked = scissors;
    WalkIntoChair(seated);
    converter->Shift();
    EXPECT_EQ(converter->curControllerMode, ControllerModes::HandsControlMode);
    // The walking rig must stay active when the switch is refused; hiding it first would leave the
    // player in neither mode.
    EXPECT_TRUE(hands->transform().parent()->gameObject().activeSelf());
    EXPECT_TRUE(Logged("no barber-mode tool at entry 7"));
}

}  // namespace
}  // namespace salon::test
