#pragma once
// The result screenshot shown on the results panel: the screen without the
// user interface, captured at the hand-in into the data folder and read back
// into a sprite. The level script and the manager each run this pair on
// their own file name.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace salon::ResultScreenshot {

inline constexpr const char* kFileName = "Level.png";
// The longest the panel waits, in real seconds, for a picture it can read.
inline constexpr float kLoadPatience = 2.0f;

// Removes the old file, hides the drawing of the canvas on `canvas` and asks
// for a capture of this frame; the canvas draws again once the frame has
// ended. The objects under it stay active throughout.
engine::Sequence Take(engine::Ref<engine::GameObject> canvas, std::string fileName);

// Waits 10 frames for the capture to land, reads and decodes it (trying again
// for up to kLoadPatience real seconds while it is missing or unreadable),
// waits 1 s of real time and shows it in `target`. A picture that never
// arrives is logged and the panel goes on without one.
engine::Sequence Load(engine::Ref<engine::Image> target, std::string fileName);

// Reads and decodes a PNG of the data folder into a texture (row 0 at the
// bottom, as textures are drawn); null when it cannot.
engine::TexturePtr Decode(const std::string& fileName);

}  // namespace salon::ResultScreenshot
