// The salon's name and the first-time walkthrough in the real scene, played
// through the screen's controls and typed text.
#include <gtest/gtest.h>

#include <string>

#include "content/screen/ControlNames.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/frontend/PrefKeys.h"
#include "src/frontend/ShopName.h"
#include "src/gameplay/Manager.h"
#include "tests/e2e/GamePlaySceneTest.h"

namespace {

using engine::Prefs;
namespace PrefKeys = salon::PrefKeys;
using salon::ShopName;
using salon::content::ControlNames;
using salon::testing::GamePlaySceneTest;

class SalonNameTest : public GamePlaySceneTest {
protected:
    engine::Text* Sign() { return Named("SalonSignText")->GetComponent<engine::Text>(); }
    engine::InputField* Field() { return Named(ControlNames::NameField)->GetComponent<engine::InputField>(); }
};

// The rename reward's way in: the dialog opens facing the sign, the typed
// name shows on the sign as it is typed, and Save stores it; the camera
// comes back to the player.
TEST_F(SalonNameTest, ANameTypedInTheDialogShowsOnTheSignAndIsStored) {
    Prefs::DeleteAll();
    Prefs::SetString(PrefKeys::ShopName, "Old Sign");
    StartPlaying(2);
    EXPECT_EQ(Sign()->text, "Old Sign");
    ShopName* naming = M().changeShopName.get();
    ASSERT_NE(naming, nullptr);
    naming->TakeShopName();
    engine::GameObject* dialog = Named(ControlNames::NameDialog);
    ASSERT_TRUE(StepUntil([&] { return dialog->activeInHierarchy(); }, 4.0f));
    engine::Camera* flying = naming->animCam->gameObject().GetComponent<engine::Camera>();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->isActiveAndEnabled());
    EXPECT_LT(engine::Vec3::Distance(naming->animCam->position(), naming->SaloonNamePosition->position()), 0.3f);
    StepSeconds(0.5f);  // slid in

    auto* save = Named(ControlNames::NameSubmit)->GetComponent<engine::Button>();
    TapOn(*Named(ControlNames::NameField));
    ASSERT_TRUE(Field()->isFocused());
    Field()->SetText("");
    EXPECT_FALSE(save->interactable);
    Type("Bob's \"Top\" ");
    Step();
    EXPECT_EQ(Sign()->text, "Bob's \"Top\" ");
    EXPECT_TRUE(save->interactable);
    Type("Cuts 💈");
    Step();
    EXPECT_EQ(Sign()->text, "Bob's \"Top\" Cuts 💈");
    TapOn(*Named(ControlNames::NameSubmit));
    EXPECT_FALSE(naming->updatingName);
    EXPECT_EQ(Prefs::GetString(PrefKeys::ShopName), "Bob's \"Top\" Cuts 💈");
    EXPECT_TRUE(TracedWith("sign", {{"text", "Bob's \"Top\" Cuts 💈"}}));
    ASSERT_TRUE(StepUntil([&] { return !naming->animCam->gameObject().activeSelf(); }, 4.0f));
    EXPECT_FALSE(dialog->activeInHierarchy());
}

}  // namespace
