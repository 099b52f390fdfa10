/*
 * Reads a picture from the data folder into a texture and wraps textures in sprites. Read turns
 * the rows over on the way, because the decoded picture starts with its top row while row 0 of a
 * texture is the bottom one.
 */
#include "src/frontend/CapturedPicture.h"

#include <cstring>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Png.h"

namespace salon::CapturedPicture {

engine::TexturePtr Read(const std::string& fileName) {
    // Decoded straight from the file: its size and signature are checked
    // before anything else is read.
    const std::string path = engine::DataFolder::Resolve(fileName);
    if (path.empty()) return nullptr;
    engine::RgbaImage image;
    if (!engine::ReadPngFile(path, image)) return nullptr;
    auto tex = std::make_shared<engine::Texture>(image.width, image.height);
    tex->name = fileName;
    std::vector<uint8_t>& px = tex->mutablePixels();
    const size_t row = static_cast<size_t>(image.width) * 4;
    // With a height of 3, picture row 0 lands in texture row 2, row 1 stays in the middle and row
    // 2 lands in row 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&px[static_cast<size_t>(image.height - 1 - y) * row], &image.rgba[static_cast<size_t>(y) * row],
                    row);
    return tex;
}

engine::SpritePtr WholeSprite(const engine::TexturePtr& texture) {
    // Lets the result of a failed Read be passed straight in: no texture gives no sprite.
    if (!texture) return nullptr;
    return engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f});
}

}  // namespace salon::CapturedPicture
