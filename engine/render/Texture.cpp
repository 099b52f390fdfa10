/*
 * Stores pixels as bytes, or holds a source in their place until the first access makes Realize
 * paint them. Changes move the version on; Realize does not, because Defer already did.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {
// Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 stays 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Color fill) {
    Resize(width, height);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

void Texture::Defer(int width, int height, std::shared_ptr<const Source> source) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Clearing alone would keep the old capacity while the picture waits.
    pixels_.clear();
    pixels_.shrink_to_fit();
    source_ = std::move(source);
    ++version_;
}

void Texture::Realize() const {
    // Taken first: a source that reads its own texture finds it blank.
    std::shared_ptr<const Source> source = std::move(source_);
    source_.reset();
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    if (source) source->Paint(pixels_, width_, height_);
}

void Texture::Resize(int width, int height) {
    // A source still waiting is dropped, or the next access would paint it over the blank pixels.
    source_.reset();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    ++version_;
}

void Texture::SetPixel(int x, int y, Color c) {
    // Tested before Realize, so a miss neither paints a deferred texture nor moves the version.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (source_) Realize();
    // Four bytes per pixel: at width 10, pixel (3, 2) starts at byte 92.
    size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    if (source_) Realize();
    size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

}  // namespace engine
