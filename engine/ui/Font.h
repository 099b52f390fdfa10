#pragma once
// A TrueType font rasterised on demand into glyph atlas pages (textures that
// hold coverage in alpha). Pages never move once written, so a draw list
// built over several texts stays valid while new glyphs are added.
// A font whose file is missing or unreadable logs one line and has no
// glyphs: texts using it draw nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        TexturePtr texture;  // null for glyphs without pixels (space)
        Rect uv;             // in the page, v = 0 at the bottom
        Vec2 offset;         // bottom-left of the bitmap from the pen on the baseline, pixels
        Vec2 size;           // bitmap size, pixels
        float advance = 0;   // pixels
    };
    struct Metrics {
        float ascender = 0;   // above the baseline, pixels
        float descender = 0;  // below the baseline, pixels (negative)
        float lineHeight = 0;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads (once per path) a font file.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans, regular or bold.
    static std::shared_ptr<Font> Default(bool bold = false);
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    bool valid() const;
    const std::string& path() const { return path_; }
    // The glyph for a code point at a pixel size; a missing code point gives
    // the font's replacement glyph. Null when the font is not valid.
    const Glyph* GetGlyph(uint32_t codepoint, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    int pageCount() const;
    // Drops every cached glyph and page when the pages passed `maxPages`.
    void TrimCache(int maxPages = 16);

private:
    explicit Font(std::string path);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
