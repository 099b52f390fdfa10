/*
 * Rasterises glyphs with FreeType on first use, packs them into atlas pages and converts text
 * between UTF-8 and code points. Load() hands out one shared Font per path; GetGlyph() looks in
 * the glyph cache, and on a miss sets the face's size, renders, finds room through Place() and
 * copies the coverage into the page. Glyphs and pages refer to each other and are dropped together
 * by TrimCache(), while metrics are cached apart from them. A font without a face stays usable but
 * yields no glyphs.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kPageSize = 512;
constexpr int kPad = 1;  // empty pixels around each glyph so filtering does not bleed

// The static initialiser runs once, so a failure is logged once and every later call gets the same
// null. The handle is never released, which keeps it valid for faces freed when the static font
// cache is destroyed at exit.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("FreeType could not be initialised; texts draw nothing");
            l = nullptr;
        }
        return l;
    }();
    return lib;
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    // Mirrors the size set on the face, which has one active size shared by GetMetrics() and
    // GetGlyph(). Zero means none set yet; both callers reject sizes below 1, so the first request
    // always reaches FreeType.
    int currentSize = 0;
    struct Page {
        TexturePtr texture;
        int x = kPad, y = kPad, rowHeight = 0;  // shelf packing, rows from the bottom
    };
    std::vector<Page> pages;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::unordered_map<int, Metrics> metrics;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }

    bool SetSize(int px) {
        if (px == currentSize) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
        currentSize = px;
        return true;
    }

    // Finds room for a w x h bitmap, opening a new page when the last is full.
    Page& Place(int w, int h, int& ox, int& oy) {
        // Only the last page is filled; space left on earlier ones is not revisited. A 10x12 glyph
        // on a new page lands at (1, 1) and moves x to 12. A 505 wide one then needs 12 + 505 + 1
        // = 518 > 512, so it starts a new shelf at y = 1 + 12 + 1 = 14. The caller must ensure the
        // bitmap fits an empty page.
        if (pages.empty()) NewPage();
        Page* p = &pages.back();
        if (p->x + w + kPad > kPageSize) {
            p->x = kPad;
            p->y += p->rowHeight + kPad;
            p->rowHeight = 0;
        }
        if (p->y + h + kPad > kPageSize) {
            NewPage();
            p = &pages.back();
        }
        ox = p->x;
        oy = p->y;
        p->x += w + kPad;
        p->rowHeight = std::max(p->rowHeight, h);
        return *p;
    }
    void NewPage() {
        Page p;
        p.texture = std::make_shared<Texture>();
        p.texture->Resize(kPageSize, kPageSize);
        // Coverage lives in alpha; colour is white so the vertex colour shows.
        auto& px = p.texture->mutablePixels();
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
        p.texture->name = "glyph atlas";
        pages.push_back(std::move(p));
    }
};

Font::Font(std::string path) : impl_(std::make_unique<Impl>()), path_(std::move(path)) {
    FT_Library lib = Library();
    if (!lib) return;
    if (FT_New_Face(lib, path_.c_str(), 0, &impl_->face) != 0) {
        // A null face is what valid() tests and what keeps ~Impl() from freeing it.
        impl_->face = nullptr;
        Log::Error("font " + path_ + " could not be loaded; texts using it draw nothing");
    }
}

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Fonts stay loaded for the run (the same few are used everywhere), and
    // a missing file is reported once, not once per text.
    static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
    auto& slot = cache[path];
    if (!slot) slot.reset(new Font(path));
    return slot;
}

std::shared_ptr<Font> Font::Default(bool bold) { return Load(bold ? kDefaultBoldPath : kDefaultPath); }

bool Font::valid() const { return impl_->face != nullptr; }

int Font::pageCount() const { return static_cast<int>(impl_->pages.size()); }

void Font::TrimCache(int maxPages) {
    if (static_cast<int>(impl_->pages.size()) <= maxPages) return;
    // Cached glyphs hold positions in these pages, so both go at once. Pointers obtained from
    // GetGlyph() dangle after this; fetch them again.
    impl_->pages.clear();
    impl_->glyphs.clear();
}

Font::Metrics Font::GetMetrics(int px) {
    if (!valid() || px <= 0) return {};
    if (auto it = impl_->metrics.find(px); it != impl_->metrics.end()) return it->second;
    Metrics m;
    if (impl_->SetSize(px)) {
        const auto& sm = impl_->face->size->metrics;
        // FreeType gives these in 1/64 pixel: 1184 becomes 18.5.
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    }
    impl_->metrics[px] = m;
    return m;
}

const Font::Glyph* Font::GetGlyph(uint32_t cp, int px) {
    if (!valid() || px <= 0 || px > 1024) return nullptr;
    // Size in the high half, code point in the low: 'A' at 16 px is 0x10'00000041.
    uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second;
    if (!impl_->SetSize(px)) return nullptr;
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) index = FT_Get_Char_Index(face, 0xFFFD);  // the replacement glyph, else .notdef
    Glyph g;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
        // Caching the empty glyph stops a failing load from being repeated for each use.
        impl_->glyphs[key] = g;
        return &impl_->glyphs[key];
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Blank glyphs such as a space, and bitmaps over 510 pixels on a side, skip the atlas but keep
    // their advance.
    if (w > 0 && h > 0 && w + 2 * kPad <= kPageSize && h + 2 * kPad <= kPageSize &&
        bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int ox = 0, oy = 0;
        Impl::Page& page = impl_->Place(w, h, ox, oy);
        auto& pixels = page.texture->mutablePixels();
        // FreeType rows run top-down; the atlas's row 0 is at the bottom.
        for (int row = 0; row < h; ++row) {
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            // With h = 10 and oy = 1, source row 0 goes to atlas row 10 and row 9 to row 1.
            int dy = oy + (h - 1 - row);
            for (int col = 0; col < w; ++col)
                pixels[(static_cast<size_t>(dy) * kPageSize + static_cast<size_t>(ox + col)) * 4 + 3] = src[col];
        }
        g.texture = page.texture;
        g.uv = {static_cast<float>(ox) / kPageSize, static_cast<float>(oy) / kPageSize,
                static_cast<float>(w) / kPageSize, static_cast<float>(h) / kPageSize};
        // Bottom-left corner relative to the pen on the baseline: a top of 9 and a height of 12
        // give y = -3.
        g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
    }
    // Map nodes do not move on rehash, so the pointer survives later insertions.
    return &(impl_->glyphs[key] = g);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte sets the length; 0 marks a stray continuation byte or an impossible lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are invalid.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        // Skipping a single byte lets decoding resume at the next valid lead: a text ending in the
        // cut-off pair E2 82 gives two U+FFFD.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Expects a valid code point, as DecodeUtf8() produces; U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
