/*
 * Draws a frame of the film in software from its index alone, and mixes the sound that goes with
 * it. DrawFrame turns the index into seconds, copies the backdrop, paints the scissors and then
 * the name over it, and packs the dimmed result into bytes. Movement comes from Ramp, which cuts a
 * stretch out of the time for an easing curve to shape, so frames can be drawn in any order.
 * Shapes are distance fields that Paint turns into coverage, while letters are copied from the
 * font's texture. SoundTrack repeats the picture's timings as its own numbers, so the two must be
 * changed together.
 */
#include "content/intro/IntroFilm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/Font.h"

namespace salon::content {

namespace {

// Layout further down mixes fractions of W and H with plain pixel values, such as the scissors'
// height of 290 and the name's baseline of 556, so a new picture size means moving those by hand.
constexpr int W = IntroFilm::kWidth;
constexpr int H = IntroFilm::kHeight;
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};

// Pixels y down from the top, as the film is encoded.
struct Canvas {
    // About 11 MB of floats (1280 x 720 x 12 bytes), held by a vector so that a Canvas can be a
    // local variable without filling the stack.
    std::vector<Rgb> px = std::vector<Rgb>(static_cast<size_t>(W) * H);
};

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }
// The same formula turns counter-clockwise where y points up, as in Place, and clockwise on the
// screen, where y points down: there {0, -1} turned by 90 gives {1, 0}, from up to right.
V2 Rotate(V2 p, float degrees) {
    const float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Holds 0 before `from` and 1 after `to`, so callers need no tests for the time outside a
// movement. The two must differ, as their difference is the divisor.
float Ramp(float t, float from, float to) { return Clamp01((t - from) / (to - from)); }
float Smooth(float u) { return u * u * (3 - 2 * u); }
// Fast at first and slowing to a stop: halfway through, it has already covered 0.875 of the way.
float EaseOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }
// Runs past 1 and settles back: it starts at 0, peaks near 1.09 at about u = 0.59 and ends at
// exactly 1.
float EaseOutBack(float u) {
    const float c = 1.6f;
    const float v = u - 1;
    return 1 + (c + 1) * v * v * v + c * v * v;
}
float Mix(float a, float b, float k) { return a + (b - a) * k; }

// Distance fields, in pixels: negative inside.
float Capsule(V2 p, V2 a, V2 b, float r) {
    const V2 pa = p - a, ba = b - a;
    // Finds the nearest point of the segment as a fraction of its length, clamped so that the ends
    // come out round. The ends must not coincide, or this divides zero by zero.
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - r;
}
// A capsule that narrows from radius ra at a to rb at b: a blade.
float Taper(V2 p, V2 a, V2 b, float ra, float rb) {
    const V2 pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - Mix(ra, rb, h);
}
// The band is centred on r: radius 30 with thickness 13 covers 23.5 to 36.5.
float Ring(V2 p, V2 c, float r, float thickness) { return std::fabs(Len(p - c) - r) - thickness * 0.5f; }

// Paints `c` at `alpha` where the field is inside, with a one-pixel soft
// edge, over the pixels of the box [x0, x1) x [y0, y1).
template <class Field>
void Paint(Canvas& cv, float x0, float y0, float x1, float y1, Rgb c, float alpha, Field field) {
    if (alpha <= 0) return;
    // Clipping to the picture here lets callers pass boxes that hang over its edge.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(W, static_cast<int>(std::ceil(x1))), iy1 = std::min(H, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Sampled at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers
            // half and 0.5 or more nothing. A box therefore has to reach at least half a pixel
            // past its shape, or the soft edge is cut.
            const float cover = Clamp01(0.5f - field(V2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            if (cover <= 0) continue;
            const float a = cover * alpha;
            Rgb& d = cv.px[static_cast<size_t>(y) * W + static_cast<size_t>(x)];
            d = {Mix(d.r, c.r, a), Mix(d.g, c.g, a), Mix(d.b, c.b, a)};
        }
}

// The backdrop: a plum glow from the middle, darker at the corners, with
// the faint diagonal stripes of a barber's pole.
const Canvas& Backdrop() {
    // Built on the first call and then kept, since it is the same in every frame; DrawFrame paints
    // on a copy.
    static const Canvas bg = [] {
        Canvas cv;
        const Rgb inner{0.33f, 0.17f, 0.36f}, outer{0.06f, 0.03f, 0.08f};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float dx = (static_cast<float>(x) - W * 0.5f) / (W * 0.62f);
                const float dy = (static_cast<float>(y) - H * 0.42f) / (H * 0.75f);
                const float k = Smooth(Clamp01(std::sqrt(dx * dx + dy * dy)));
                const float stripe =
                    0.022f * std::sin((static_cast<float>(x) + static_cast<float>(y)) * 2 * kPi / 90.0f);
                // The stripes repeat every 90 pixels of x + y, change the brightness by at most
                // 2.2 percent and die out as k nears 1 towards the corners.
                const float lift = 1.0f + stripe * (1 - k);
                cv.px[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = {
                    Mix(inner.r, outer.r, k) * lift, Mix(inner.g, outer.g, k) * lift, Mix(inner.b, outer.b, k) * lift};
            }
        return cv;
    }();
    return bg;
}

// ----- the scissors

struct Pose {
    V2 pivot;       // on screen, pixels
    float scale;    // film pixels per scissor unit
    float heading;  // degrees, counter-clockwise from pointing up
    float opening;  // degrees between the blades
    float alpha;
};

// Where a point of one half (side -1 or +1, in the half's own units, y up)
// lands on the screen.
V2 Place(const Pose& p, int side, V2 local) {
    // The half opens about the pivot first, and then the whole pair turns. At an opening of 40,
    // side +1 turns 20 degrees counter-clockwise and side -1 as far the other way, so blades and
    // handles cross at the pivot.
    const V2 r = Rotate(Rotate(local, side * p.opening * 0.5f), p.heading);
    // Subtracting y turns the scissors' upward axis into the canvas's downward one.
    return {p.pivot.x + r.x * p.scale, p.pivot.y - r.y * p.scale};
}

// Paints from back to front: each narrower, lighter shape goes over a wider, darker one and leaves
// a rim of it showing. On the ring, gold 8 units thick over 13 leaves 2.5 on either side.
void DrawHalf(Canvas& cv, const Pose& p, int side) {
    const float s = static_cast<float>(side);
    const Rgb steel{0.83f, 0.86f, 0.90f}, edge{0.55f, 0.58f, 0.66f}, gold{0.96f, 0.72f, 0.22f},
        goldDark{0.70f, 0.47f, 0.10f};
    const V2 bladeA = Place(p, side, {s * 5, -4}), bladeB = Place(p, side, {s * 3, 150});
    const V2 shankA = Place(p, side, {0, 0}), shankB = Place(p, side, {s * 24, -68});
    const V2 ringC = Place(p, side, {s * 36, -100});
    const float k = p.scale;
    // Bounds the two points and widens by `pad`, which is already in pixels; the rings pass their
    // centre twice to get a square around it.
    auto box = [&](V2 a, V2 b, float pad, auto field, Rgb c) {
        Paint(cv, std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
              std::max(a.y, b.y) + pad, c, p.alpha, field);
    };
    // The blade with a darker cutting edge along one side.
    box(
        bladeA, bladeB, 16 * k, [&](V2 q) { return Taper(q, bladeA, bladeB, 18 * k, 1.5f * k); }, edge);
    const V2 innerA = Place(p, side, {s * 7, -2}), innerB = Place(p, side, {s * 4, 140});
    box(
        innerA, innerB, 14 * k, [&](V2 q) { return Taper(q, innerA, innerB, 13 * k, 1.0f * k); }, steel);
    box(
        shankA, shankB, 9 * k, [&](V2 q) { return Capsule(q, shankA, shankB, 7 * k); }, goldDark);
    box(
        ringC, ringC, 42 * k, [&](V2 q) { return Ring(q, ringC, 30 * k, 13 * k); }, goldDark);
    box(
        ringC, ringC, 42 * k, [&](V2 q) { return Ring(q, ringC, 30 * k, 8 * k); }, gold);
}

// The stages of the opening meet without a jump: 40 degrees at 0.75 and 0.85 seconds, 0 at 1.0,
// then up to 6 by 1.4 and held there.
Pose ScissorsAt(float t) {
    Pose p;
    const float in = Ramp(t, 0.0f, 0.75f);
    p.pivot = {W * 0.5f, 290.0f - 12.0f * Smooth(Ramp(t, 1.0f, 2.0f))};
    // The overshoot takes the scale to about 1.26 before it settles at 1.18.
    p.scale = 0.3f + 0.88f * EaseOutBack(in);
    p.heading = Mix(-150.0f, -32.0f, EaseOut(in));
    p.alpha = Smooth(Ramp(t, 0.0f, 0.3f));
    // Swing open, hold, snip shut at one second, spring back a little.
    if (t < 0.75f) p.opening = 40.0f * EaseOut(Ramp(t, 0.1f, 0.75f));
    else if (t < 0.85f) p.opening = 40.0f;
    else if (t < 1.0f) p.opening = 40.0f * (1 - Smooth(Ramp(t, 0.85f, 1.0f)));
    else p.opening = 6.0f * std::sin(Ramp(t, 1.0f, 1.4f) * kPi * 0.5f);
    return p;
}

void DrawScissors(Canvas& cv, float t) {
    const Pose p = ScissorsAt(t);
    DrawHalf(cv, p, -1);
    DrawHalf(cv, p, 1);
    // The pivot is the origin of both halves, so either side gives the same point. The screw is
    // painted last to lie over both.
    const V2 c = Place(p, 1, {0, 0});
    const float r = 9 * p.scale;
    Paint(cv, c.x - r - 2, c.y - r - 2, c.x + r + 2, c.y + r + 2, {0.25f, 0.16f, 0.10f}, p.alpha,
          [&](V2 q) { return Len(q - c) - r; });
    // The snip: sparks burst from where the blade tips meet.
    const float spark = Ramp(t, 0.98f, 1.55f);
    if (spark <= 0 || spark >= 1) return;
    // Just past the blades' ends at 150 units, and nearly on the middle line while the opening is
    // small.
    const V2 tip = Place(p, 1, {0, 152});
    for (int i = 0; i < 8; ++i) {
        const float dir = static_cast<float>(i) * 45.0f + 20.0f;
        // Eight directions 45 degrees apart, flying from 12 to 82 pixels out, while the two
        // crossed strokes of each spark shrink and fade.
        const V2 at = tip + Rotate({0, -1}, dir) * (12 + 70 * EaseOut(spark));
        const float len = 14 * (1 - spark) + 2, thin = 2.2f * (1 - spark) + 0.6f;
        const Rgb glow{1.0f, 0.92f, 0.62f};
        const float a = 1 - spark;
        for (float turn : {0.0f, 90.0f}) {
            const V2 u = Rotate({len, 0}, dir + turn);
            Paint(cv, at.x - len - 2, at.y - len - 2, at.x + len + 2, at.y + len + 2, glow, a,
                  [&](V2 q) { return Capsule(q, at - u, at + u, thin); });
        }
    }
}

// ----- the name

void DrawText(Canvas& cv, const std::string& text, int size, float centreX, float baseline, float letterSpacing,
              Rgb color, const std::function<float(int, float&)>& letter) {
    // Loaded once and shared by later calls. Without a usable font the text is left out and the
    // rest of the frame is still drawn.
    static engine::FontPtr font = engine::Font::Default(true);
    if (!font || !font->valid()) return;
    float width = 0;
    for (char ch : text)
        if (const engine::Font::Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch), size))
            width += g->advance + letterSpacing;
    // The last letter has no gap after it; counting one would push the text left of centre by half
    // a gap.
    width -= letterSpacing;
    float pen = centreX - width * 0.5f;
    int index = 0;
    for (char ch : text) {
        const engine::Font::Glyph* g = font->GetGlyph(static_cast<unsigned char>(ch), size);
        if (!g) continue;
        float rise = 0;
        // The index counts only characters that have a glyph, so a missing one leaves no pause in
        // the letters' timing. A positive rise moves the letter down.
        const float alpha = letter(index++, rise);
        if (g->texture && alpha > 0) {
            const engine::Texture& page = *g->texture;
            const int gw = static_cast<int>(g->size.x), gh = static_cast<int>(g->size.y);
            const int ox = static_cast<int>(std::lround(g->uv.x * static_cast<float>(page.width())));
            const int oy = static_cast<int>(std::lround(g->uv.y * static_cast<float>(page.height())));
            const int left = static_cast<int>(std::lround(pen + g->offset.x));
            const int top = static_cast<int>(std::lround(baseline + rise - (g->offset.y + g->size.y)));
            for (int r = 0; r < gh; ++r) {
                const int y = top + r;
                if (y < 0 || y >= H) continue;
                // The glyph's rows are stored bottom first, so they are read backwards while the
                // canvas goes down.
                const uint8_t* row = &page.pixels()[(static_cast<size_t>(oy + gh - 1 - r) * page.width()) * 4];
                for (int c = 0; c < gw; ++c) {
                    const int x = left + c;
                    if (x < 0 || x >= W) continue;
                    const float a = static_cast<float>(row[static_cast<size_t>(ox + c) * 4 + 3]) / 255.0f * alpha;
                    if (a <= 0) continue;
                    Rgb& d = cv.px[static_cast<size_t>(y) * W + static_cast<size_t>(x)];
                    d = {Mix(d.r, color.r, a), Mix(d.g, color.g, a), Mix(d.b, color.b, a)};
                }
            }
        }
        pen += g->advance + letterSpacing;
    }
}

void DrawName(Canvas& cv, float t) {
    const std::string name = IntroFilm::kStudio;
    // Each letter rises into place a moment after the one before it.
    auto letter = [t](float start) {
        return [t, start](int i, float& rise) {
            const float u =
                Ramp(t, start + 0.045f * static_cast<float>(i), start + 0.045f * static_cast<float>(i) + 0.3f);
            // Letter i starts at start + 0.045 * i and takes 0.3 seconds: from 1.05, the letter
            // with index 10 moves between 1.5 and 1.8, coming up from 26 pixels below.
            rise = 26.0f * (1 - EaseOut(u));
            return Smooth(u);
        };
    };
    // The shadow goes first, beneath the letters, and uses the same timing so that it moves with
    // them.
    DrawText(cv, name, 84, W * 0.5f + 3, 556 + 4, 6, {0.05f, 0.02f, 0.06f},
             [&](int i, float& rise) { return letter(1.05f)(i, rise) * 0.45f; });
    DrawText(cv, name, 84, W * 0.5f, 556, 6, {0.99f, 0.94f, 0.86f}, letter(1.05f));
    // A gold rule opens under the name, then the tagline fades in below it.
    const float rule = EaseOut(Ramp(t, 1.55f, 2.0f)) * 230.0f;
    // Besides skipping an invisible rule, this keeps the capsule's two ends apart, as Capsule
    // needs.
    if (rule > 0.5f)
        Paint(cv, W * 0.5f - rule - 3, 575, W * 0.5f + rule + 3, 585, {0.96f, 0.72f, 0.22f}, 1.0f, [&](V2 q) {
            return Capsule(q, {W * 0.5f - rule, 580}, {W * 0.5f + rule, 580}, 2.5f);
        });
    const float tag = Smooth(Ramp(t, 1.75f, 2.15f));
    DrawText(cv, IntroFilm::kTagline, 30, W * 0.5f, 628, 18, {0.96f, 0.72f, 0.22f}, [tag](int, float& rise) {
        rise = 0;
        return tag;
    });
}

// Clamping before the cast keeps a colour above 1 from wrapping round to a dark value.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

void IntroFilm::DrawFrame(int index, std::vector<uint8_t>& rgba) {
    // An index out of range gives the first or last picture. Both are black: the light is 0 at
    // time 0, and frame 89 falls at 2.967 seconds, after the fade ends at 2.95.
    const float t = static_cast<float>(std::clamp(index, 0, kFrames - 1)) / kFramesPerSecond;
    Canvas cv = Backdrop();
    DrawScissors(cv, t);
    DrawName(cv, t);
    // From black and back to black: the splash goes on from a dark screen.
    const float light = Smooth(Ramp(t, 0.0f, 0.35f)) * (1 - Smooth(Ramp(t, 2.5f, 2.95f)));
    rgba.resize(static_cast<size_t>(W) * H * 4);
    for (size_t i = 0; i < cv.px.size(); ++i) {
        rgba[i * 4 + 0] = Byte(cv.px[i].r * light);
        rgba[i * 4 + 1] = Byte(cv.px[i].g * light);
        rgba[i * 4 + 2] = Byte(cv.px[i].b * light);
        rgba[i * 4 + 3] = 255;
    }
}

engine::AudioClipPtr IntroFilm::SoundTrack() {
    using engine::AudioClip;
    using engine::MixPart;
    using engine::Waveform;
    const float seconds = static_cast<float>(kFrames) / kFramesPerSecond;
    std::vector<MixPart> parts;
    // A warm chord swells under the whole film and dies away with the picture.
    for (int midi : {57, 61, 64, 68})
        parts.push_back({AudioClip::Tone("pad", AudioClip::MidiToHz(midi), seconds - 0.1f, Waveform::Sine, 0.7f, 0.6f),
                         0.0f, 0.09f});
    // The snip: a short bright noise and a click as the blades meet.
    parts.push_back({AudioClip::Tone("snip", 0, 0.06f, Waveform::Noise, 0.002f, 0.05f), 0.98f, 0.35f});
    // Starts at 1.0, the moment ScissorsAt brings the opening to 0; the noise before it starts at
    // 0.98 together with the sparks.
    parts.push_back({AudioClip::Tone("click", 2800, 0.03f, Waveform::Triangle, 0.001f, 0.028f), 1.0f, 0.3f});
    // A chime for the name, one bell per step up.
    const int chime[] = {76, 81, 85, 88};
    // The bells start at 1.08, 1.22, 1.36 and 1.50 seconds, so the last has rung out by 2.6,
    // within the film.
    for (int i = 0; i < 4; ++i)
        parts.push_back({AudioClip::Tone("chime", AudioClip::MidiToHz(chime[i]), 1.1f, Waveform::Sine, 0.004f, 1.05f),
                         1.08f + 0.14f * static_cast<float>(i), 0.22f});
    // The chord stops a tenth of a second early, so this silent part is the one that reaches the
    // full three seconds of the pictures.
    parts.push_back({AudioClip::Silence("end", seconds), 0.0f, 1.0f});
    return AudioClip::Mix("intro", parts);
}

}  // namespace salon::content
