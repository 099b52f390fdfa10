/*
 * Paints the house films in software and composes their tunes. DrawFrame turns a frame number into
 * a time, lets the film's draw function paint a fresh Picture of float colours, and rounds the
 * result to bytes. Nothing is carried from one frame to the next, so frames can be made in any
 * order. The film's kind picks both the pictures and the tune, and anything other than Kitchen
 * falls to the coins, so a new kind needs its own branch in both places.
 */
#include "content/ads/HouseFilms.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace salon::content {

namespace {

constexpr int W = HouseFilm::kWidth;
constexpr int H = HouseFilm::kHeight;

// Channels run from 0 to 1 and stay floats while layers are blended; rounding waits until Byte.
struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float k) { return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k}; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Goes from 0 at `from` to 1 at `to` and holds outside them: Ramp(1.3, 1.0, 1.6) is 0.5. The two
// ends must differ, or this divides by zero.
float Ramp(float t, float from, float to) { return Clamp01((t - from) / (to - from)); }

// Pixels y down from the top, as the film is encoded.
struct Picture {
    std::vector<Rgb> px = std::vector<Rgb>(static_cast<size_t>(W) * H);

    // Drops whatever falls outside the picture, so discs and letters may hang over the edges
    // without checks of their own.
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= W || y >= H || a <= 0) return;
        Rgb& d = px[static_cast<size_t>(y) * W + static_cast<size_t>(x)];
        d = Mix(d, c, std::min(a, 1.0f));
    }
    // A disc with a soft rim a pixel wide.
    void Disc(float cx, float cy, float radius, Rgb c, float alpha = 1) {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                // Coverage from the distance to the pixel's centre: half a pixel inside the radius
                // gives 1, on it 0.5, half a pixel outside 0. The loops reach one pixel past the
                // radius to take in that rim.
                Blend(x, y, c, Clamp01(radius - d + 0.5f) * alpha);
            }
    }
    // Edges are cut to whole pixels and the far ones are left out: 40 to 160 fills rows 40 to 159.
    void Box(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1) {
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(H, static_cast<int>(y1)); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(W, static_cast<int>(x1)); ++x)
                Blend(x, y, c, alpha);
    }
    // A line of text centred on `centreX`, its baseline at `baseline`.
    void Words(const std::string& text, int size, float centreX, float baseline, Rgb c, float alpha) {
        static engine::FontPtr font = engine::Font::Default(true);
        // Without a usable font the film is still drawn, only without its words.
        if (!font || !font->valid() || alpha <= 0) return;
        float width = 0;
        for (char ch : text)
            if (const engine::Font::Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch), size)) width += g->advance;
        float pen = centreX - width * 0.5f;
        for (char ch : text) {
            // The cast keeps bytes above 127 from becoming negative codes. Each byte is looked up
            // as one glyph, so multi-byte characters would not come out as themselves.
            const engine::Font::Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch), size);
            if (!g) continue;
            if (g->texture) {
                const engine::Texture& page = *g->texture;
                const int gw = static_cast<int>(g->size.x), gh = static_cast<int>(g->size.y);
                // The uv is a fraction of the page; rounding keeps a product such as 36.9999 from
                // landing one pixel short.
                const int ox = static_cast<int>(std::lround(g->uv.x * static_cast<float>(page.width())));
                const int oy = static_cast<int>(std::lround(g->uv.y * static_cast<float>(page.height())));
                const int left = static_cast<int>(std::lround(pen + g->offset.x));
                // Glyph offsets count upwards from the baseline and picture rows count downwards.
                // A glyph 20 high whose foot is 4 below a baseline of 92 starts at 92 - (-4 + 20)
                // = 76.
                const int top = static_cast<int>(std::lround(baseline - (g->offset.y + g->size.y)));
                for (int r = 0; r < gh; ++r) {
                    // The page's rows run bottom to top, so the glyph's top row is read from its
                    // last one. Only the fourth byte of each pixel, its alpha, is used as
                    // coverage.
                    const uint8_t* row = &page.pixels()[(static_cast<size_t>(oy + gh - 1 - r) * page.width()) * 4];
                    for (int col = 0; col < gw; ++col)
                        Blend(left + col, top + r, c,
                              static_cast<float>(row[static_cast<size_t>(ox + col) * 4 + 3]) / 255.0f * alpha);
                }
            }
            // Moves on even when the glyph has no texture, so blanks keep their width.
            pen += g->advance;
        }
    }
};

// A little hash for the scattered things of a film: the same i, the same place.
float Scatter(int i, int salt) {
    // Unsigned arithmetic wraps by definition, which keeps the result the same on each run. The
    // salt gives one i several unrelated values, such as a start time and a place.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// Overwrites pixels instead of blending, so it has to come before anything else in a frame.
void Backdrop(Picture& p, Rgb top, Rgb bottom) {
    for (int y = 0; y < H; ++y) {
        const Rgb c = Mix(top, bottom, static_cast<float>(y) / H);
        for (int x = 0; x < W; ++x) p.px[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = c;
    }
}

const Rgb kCream{0.99f, 0.95f, 0.88f};
const Rgb kGold{0.97f, 0.74f, 0.22f};
const Rgb kInk{0.16f, 0.09f, 0.18f};

// The staff kitchen: a pan on a hob, bubbles rising from it, then the name.
void DrawKitchen(Picture& p, float t, float seconds) {
    Backdrop(p, {0.18f, 0.45f, 0.42f}, {0.07f, 0.20f, 0.22f});
    // The hob and the pan, sliding in from below.
    const float rise = (1 - std::pow(1 - Ramp(t, 0.0f, 0.8f), 3.0f)) * 140.0f;
    // The pan's centre goes from 400 to 260 in the first 0.8 s, fast at first and then slowing:
    // halfway, at 0.4 s, it has risen 140 * 0.875 = 122.5 and stands at 277.5.
    const float panY = H + 40 - rise;
    p.Box(150, panY + 40, 490, panY + 70, {0.25f, 0.25f, 0.28f});
    p.Disc(W * 0.5f, panY, 110, {0.12f, 0.12f, 0.14f});
    p.Disc(W * 0.5f, panY, 92, {0.95f, 0.78f, 0.35f});
    p.Box(W * 0.5f + 100, panY - 8, W * 0.5f + 210, panY + 8, {0.12f, 0.12f, 0.14f});
    // Yolks in the pan, and steam going up.
    p.Disc(W * 0.5f - 30, panY - 10, 22, {1.0f, 0.62f, 0.12f});
    p.Disc(W * 0.5f + 35, panY + 12, 20, {1.0f, 0.62f, 0.12f});
    for (int i = 0; i < 14; ++i) {
        // Each bubble repeats about every 1.7 s (1 / 0.6), from its own starting point, so they do
        // not rise in step. It grows from 6 to 16 as it fades, and so vanishes before it starts
        // again.
        const float life = std::fmod(t * 0.6f + Scatter(i, 1), 1.0f);
        const float x = W * 0.5f + (Scatter(i, 2) - 0.5f) * 180 + std::sin(t * 3 + static_cast<float>(i)) * 8;
        const float y = panY - 90 - life * 170;
        p.Disc(x, y, 6 + 10 * life, {1, 1, 1}, (1 - life) * 0.45f * Ramp(t, 0.6f, 1.2f));
    }
    // Fades in and out by multiplying two ramps. In the 5 s film the name is full from 1.6 to 4.6
    // s and gone at the end; the line below it is multiplied by the same value, so both leave
    // together.
    const float words = Ramp(t, 1.0f, 1.6f) * (1 - Ramp(t, seconds - 0.4f, seconds));
    p.Words("SALON KITCHEN", 56, W * 0.5f, 92, kCream, words);
    p.Words("Cook for the staff between haircuts", 24, W * 0.5f, 132, kGold, Ramp(t, 1.5f, 2.1f) * words);
}

// The coin pack: coins rain into a heap, then the offer.
void DrawCoins(Picture& p, float t, float seconds) {
    Backdrop(p, {0.42f, 0.18f, 0.40f}, {0.16f, 0.06f, 0.18f});
    for (int i = 0; i < 40; ++i) {
        // Starts are spread over 2.2 s and a fall takes 0.9 s, so the last coin lies still by 3.1
        // s.
        const float start = Scatter(i, 3) * 2.2f;
        const float fall = Clamp01((t - start) / 0.9f);
        if (fall <= 0) continue;
        const float x = 80 + Scatter(i, 4) * (W - 160);
        const float restY = H - 30 - Scatter(i, 5) * 70;
        // Squaring makes the coin speed up: halfway through its fall it has covered a quarter of
        // the way from above the picture to its resting place.
        const float y = -30 + (restY + 30) * fall * fall;
        p.Disc(x, y, 17, {0.72f, 0.48f, 0.08f});
        p.Disc(x, y, 13, kGold);
        p.Box(x - 2, y - 7, x + 2, y + 7, {0.80f, 0.55f, 0.10f});
    }
    const float words = Ramp(t, 1.2f, 1.8f) * (1 - Ramp(t, seconds - 0.4f, seconds));
    // Drawn after the coins, so it dims those behind the words.
    p.Box(0, 40, W, 160, kInk, 0.55f * words);
    p.Words("COIN PACK", 64, W * 0.5f, 108, kGold, words);
    p.Words("Watch, cut, and fill your salon's till", 24, W * 0.5f, 146, kCream, Ramp(t, 1.8f, 2.4f) * words);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

const std::vector<HouseFilm>& HouseFilms() {
    static const std::vector<HouseFilm> films = {
        {HouseFilm::Kind::Kitchen, "HouseKitchen.mp4", 5.0f},
        {HouseFilm::Kind::Coins, "HouseCoins.mp4", 6.0f},
    };
    return films;
}

void HouseFilm::DrawFrame(int index, std::vector<uint8_t>& rgba) const {
    Picture p;
    const float t = static_cast<float>(index) / kFramesPerSecond;
    if (kind == Kind::Kitchen) DrawKitchen(p, t, seconds);
    else DrawCoins(p, t, seconds);
    // The caller's buffer is reused: passing the same vector for each frame allocates only once.
    rgba.resize(static_cast<size_t>(W) * H * 4);
    for (size_t i = 0; i < p.px.size(); ++i) {
        rgba[i * 4 + 0] = Byte(p.px[i].r);
        rgba[i * 4 + 1] = Byte(p.px[i].g);
        rgba[i * 4 + 2] = Byte(p.px[i].b);
        rgba[i * 4 + 3] = 255;
    }
}

engine::AudioClipPtr HouseFilm::SoundTrack() const {
    using engine::AudioClip;
    using engine::MixPart;
    using engine::Waveform;
    std::vector<MixPart> parts;
    // A bright little tune, one note a beat, over a soft bass.
    const int kitchen[] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 79, 84};
    const int coins[] = {79, 83, 86, 91, 86, 83, 88, 91, 95, 91, 88, 95};
    const int* notes = kind == Kind::Kitchen ? kitchen : coins;
    // The pointer no longer knows the length of its array, so these counts must match the note
    // lists above.
    const int count = kind == Kind::Kitchen ? 11 : 12;
    // Spreads the notes over the film less 0.6 s: (5 - 0.6) / 11 = 0.4 s a beat for the kitchen.
    // Starting at 0.2 s, the last beat ends at 4.6 s.
    const float beat = (seconds - 0.6f) / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        parts.push_back({AudioClip::Tone("note", AudioClip::MidiToHz(notes[i]), beat * 0.9f, Waveform::Triangle, 0.01f,
                                         beat * 0.7f),
                         0.2f + beat * static_cast<float>(i), 0.18f});
    parts.push_back({AudioClip::Tone("bass", AudioClip::MidiToHz(kind == Kind::Kitchen ? 48 : 55), seconds - 0.3f,
                                     Waveform::Sine, 0.3f, 0.5f),
                     0.0f, 0.12f});
    // The notes and the bass stop before the film does, so a silent part of full length carries
    // the track to the last picture.
    parts.push_back({AudioClip::Silence("end", seconds), 0.0f, 1.0f});
    return AudioClip::Mix(kind == Kind::Kitchen ? "house kitchen" : "house coins", parts);
}

}  // namespace salon::content
