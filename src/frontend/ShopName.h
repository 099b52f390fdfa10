#pragma once
// The salon's name: shown on the sign in the salon and stored under
// "ShopName". Taking a name flies a second camera from the player's view to
// a pose facing the sign, slides in a dialog with a text field, waits for
// the player to submit, and flies the camera back. The sign shows every
// change as it is typed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Transform;
class TweenPosition;
}  // namespace engine

namespace salon {

class ShopName : public engine::Component {
public:
    bool updatingName = false;  // from TakeShopName until the player submits
    engine::Ref<engine::Text> shopName;  // the sign's text
    engine::Ref<engine::GameObject> ShopNameDlg;
    engine::Ref<engine::TweenPosition> ShopNameDlgTween;  // its duration times the hide
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::Button> SubmitBtn;  // usable only while the input is not empty
    engine::Ref<engine::Transform> animCam;  // the flying camera, hidden except during a name entry
    engine::Ref<engine::Transform> SaloonNamePosition;  // the pose facing the sign
    float animDuration = 2.0f;  // one flight, seconds
    bool nameEdit = false;      // the dialog has been hidden after a submit

private:
    engine::Ref<engine::Transform> mainCam;

public:
    // Starts a name entry.
    void TakeShopName();
    // Shows the dialog and slides it in from the beginning.
    void UpdateShopName();
    // The input changed: Submit is usable exactly when it holds text, and
    // the sign shows it at once.
    void OnEditName();
    void Submit();
    void hideNameDlg();

    void Start() override;

    // One camera flight of `cam` from where it is to `target`'s pose (run
    // to its end by the name entry; open for tests).
    engine::Sequence Fly(engine::Ref<engine::Transform> cam, engine::Ref<engine::Transform> target);

private:
    engine::Sequence StartTakingName();
    void ShowOnSign(const std::string& name);
};

}  // namespace salon
