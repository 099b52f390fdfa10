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
    // What paints a deferred texture (see Defer).
    class Source {
    public:
        virtual ~Source() = default;
        // Fills `rgba`, already width x height x 4 and zero.
        virtual void Paint(std::vector<uint8_t>& rgba, int width, int height) const = 0;
    };

    Texture() = default;
    Texture(int width, int height, Color fill = Color::white());

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major RGBA, row 0 at the bottom.
    const std::vector<uint8_t>& pixels() const {
        if (source_) Realize();
        return pixels_;
    }
    std::vector<uint8_t>& mutablePixels() {
        if (source_) Realize();
        ++version_;
        return pixels_;
    }
    // The texture becomes `width` x `height` pixels that `source` paints the
    // first time anything reads or changes them: a picture nothing draws or
    // looks at is never painted (a run without drawing paints no interface).
    void Defer(int width, int height, std::shared_ptr<const Source> source);
    bool painted() const { return !source_; }
    void Resize(int width, int height);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    bool linearFilter = true;
    bool repeat = false;

private:
    void Realize() const;

    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::shared_ptr<const Source> source_;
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
