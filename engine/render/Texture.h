#pragma once
// CPU-side textures (8-bit RGBA, row 0 at the bottom as drawn) and sprites
// cut from them. The renderer uploads a texture again when its version moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::white());

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major RGBA, row 0 at the bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() {
        ++version_;
        return pixels_;
    }
    void Resize(int width, int height);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    bool linearFilter = true;
    bool repeat = false;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;               // in texture pixels
    Vec2 pivot{0.5f, 0.5f};  // fraction of rect
    // Border widths (left, bottom, right, top) in pixels for sliced drawing.
    Vec4 border{};

    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vec2 pivot = {0.5f, 0.5f});
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
