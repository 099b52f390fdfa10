#pragma once
// A screen capture of the data folder read back as a texture (row 0 at the
// bottom, as textures are drawn) and as a sprite of the whole picture.

#include <string>

#include "engine/render/Texture.h"

namespace salon::CapturedPicture {

// Null when the file is missing or does not decode.
engine::TexturePtr Read(const std::string& fileName);
// The whole texture, its pivot at the centre.
engine::SpritePtr WholeSprite(const engine::TexturePtr& texture);

}  // namespace salon::CapturedPicture
