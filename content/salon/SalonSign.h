#pragma once
// The salon's name sign: a lit board over the mirror whose face shows the
// words of a text, drawn into the board's own picture whenever they change,
// and the camera pose from which the name is taken (facing the board, a
// little to its side, with the board in the upper half of the view).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
class Text;
}

namespace salon::content {

struct SalonRoom;

// Paints `text`'s words onto `face`'s texture: glowing letters on the
// board, shrunk to fit one line.
class LitSign : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::MaterialPtr face;
    engine::Color board{0.16f, 0.09f, 0.20f, 1};
    engine::Color letters{1.0f, 0.93f, 0.72f, 1};
    engine::Color glow{1.0f, 0.62f, 0.30f, 1};

    void Awake() override;
    void LateUpdate() override;

    // The words drawn last.
    const std::string& painted() const { return painted_; }
    // Pixels of the face at least this bright count as lit letters (tests).
    static bool IsLetter(const engine::Color& c);

private:
    void Paint();
    std::string painted_;
};

struct SalonSign {
    engine::GameObject* board = nullptr;
    engine::Text* text = nullptr;          // the words on the board
    LitSign* lit = nullptr;
    engine::Transform* viewPose = nullptr;  // where a camera sees the board
};

SalonSign BuildSalonSign(engine::Engine& e, const SalonRoom& room);

}  // namespace salon::content
