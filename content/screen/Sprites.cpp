#include "content/screen/Sprites.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace salon::content {

using engine::Color;
using engine::SpritePtr;
using engine::Vec2;

namespace {

// ----- a tiny distance-field painter

// Signed distances (negative inside) in pixels.
float Circle(Vec2 p, Vec2 c, float r) { return (p - c).magnitude() - r; }
float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const Vec2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inside when on the inner side of all three edges; the distance is the
    // farthest edge plane's, which is all anti-aliasing needs. (e.y, -e.x)
    // is the outward normal of an edge of a counter-clockwise triangle (y
    // up); a clockwise one is walked the other way round.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area < 0) std::swap(b, c);
    auto edge = [&](Vec2 u, Vec2 v) {
        const Vec2 e = v - u;
        const Vec2 n = Vec2{e.y, -e.x}.normalized();
        return Vec2::Dot(p - u, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

using Field = std::function<float(Vec2)>;

// A colour channel as the texture stores it.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Painter {
    int w, h;
    std::vector<Color> px;
    // Where the shapes' own units land: a shape point p is painted at pixel
    // origin + p * scale, so one drawing paints at any size.
    Vec2 origin{0, 0};
    float scale = 1.0f;
    Painter(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), Color::clear()) {}

    // The field's distance at a pixel's centre, in pixels.
    float At(const Field& f, int x, int y) const {
        const Vec2 p{(static_cast<float>(x) + 0.5f - origin.x) / scale, (static_cast<float>(y) + 0.5f - origin.y) / scale};
        return f(p) * scale;
    }
    // Paints `c` where the field is negative, blending over what is there.
    // The field is a distance: across one pixel it changes by at most
    // `slope` (1 for a true distance such as a box, a circle or the nearer
    // or farther of two; more for a squeezed one). So the pixels a distance
    // reaches are wholly out or wholly in, and the field is read only near
    // the edge: big panels paint in a fraction of the time.
    void Fill(const Field& f, Color c, float slope = 1.0f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w;) {
                const float d = At(f, x, y);
                // Whole pixels beyond this one the distance vouches for,
                // kept a hair short of the edge against rounding.
                const int reach = static_cast<int>(std::max(0.0f, (std::fabs(d) - 0.5f - 1e-3f) / slope));
                if (d >= 0.5f) {
                    x += reach + 1;
                } else if (d <= -0.5f) {
                    const int end = std::min(w, x + reach + 1);
                    for (; x < end; ++x) Blend(x, y, c, 1.0f);
                } else {
                    Blend(x, y, c, 0.5f - d);
                    ++x;
                }
            }
    }
    void Blend(int x, int y, Color c, float cover) {
        if (cover <= 0) return;
        Color& dst = px[static_cast<size_t>(y * w + x)];
        const float a = c.a * cover;
        const float outA = a + dst.a * (1 - a);
        if (outA <= 0) return;
        dst = {(c.r * a + dst.r * dst.a * (1 - a)) / outA, (c.g * a + dst.g * dst.a * (1 - a)) / outA,
               (c.b * a + dst.b * dst.a * (1 - a)) / outA, outA};
    }
    // Cuts the field out of what is painted (for holes in icons).
    void Erase(const Field& f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = At(f, x, y);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                px[static_cast<size_t>(y * w + x)].a *= 1 - cover;
            }
    }
    std::shared_ptr<engine::Texture> Texture(const std::string& name) const {
        auto t = std::make_shared<engine::Texture>();
        t->name = name;
        t->Resize(w, h);
        WriteInto(t->mutablePixels());
        return t;
    }
    void WriteInto(std::vector<uint8_t>& out) const {
        for (size_t i = 0; i < px.size(); ++i) {
            out[i * 4] = Byte(px[i].r);
            out[i * 4 + 1] = Byte(px[i].g);
            out[i * 4 + 2] = Byte(px[i].b);
            out[i * 4 + 3] = Byte(px[i].a);
        }
    }
    SpritePtr Sprite(const std::string& name) const {
        auto t = Texture(name);
        auto s = engine::Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)});
        s->name = name;
        return s;
    }
};

constexpr float kPi = 3.14159265f;

// A picture painted the first time its texture is read: the screen's
// pictures are many and large, and a run that draws nothing never needs
// them.
class Drawing final : public engine::Texture::Source {
public:
    explicit Drawing(std::function<void(Painter&)> draw) : draw_(std::move(draw)) {}
    void Paint(std::vector<uint8_t>& rgba, int width, int height) const override {
        Painter p(width, height);
        draw_(p);
        p.WriteInto(rgba);
    }

private:
    std::function<void(Painter&)> draw_;
};

SpritePtr DeferredSprite(const std::string& name, int w, int h, std::function<void(Painter&)> draw) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->Defer(w, h, std::make_shared<Drawing>(std::move(draw)));
    auto s = engine::Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    s->name = name;
    return s;
}

}  // namespace

SpritePtr RoundedRectSprite(int width, int height, int radius, Color fill, Color outline, int outlineWidth) {
    using Key = std::tuple<int, int, int, int, int, int, int, int, int, int, int, int>;
    static std::map<Key, SpritePtr> cache;
    auto q = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    const Key key{width,     height,       radius,       q(fill.r),    q(fill.g),    q(fill.b),
                  q(fill.a), q(outline.r), q(outline.g), q(outline.b), q(outline.a), outlineWidth};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Half resolution is plenty for flat panels and keeps big ones cheap.
    const float k = 0.5f;
    const int w = std::max(4, static_cast<int>(static_cast<float>(width) * k));
    const int h = std::max(4, static_cast<int>(static_cast<float>(height) * k));
    const float r = static_cast<float>(radius) * k;
    SpritePtr s = DeferredSprite("RoundedRect", w, h, [=](Painter& p) {
        const Vec2 c{w * 0.5f, h * 0.5f}, half{w * 0.5f - 0.5f, h * 0.5f - 0.5f};
        if (outlineWidth > 0) {
            p.Fill([&](Vec2 x) { return Box(x, c, half, r); }, outline);
            const float o = static_cast<float>(outlineWidth) * k;
            p.Fill([&](Vec2 x) { return Box(x, c, half - Vec2{o, o}, std::max(0.0f, r - o)); }, fill);
        } else {
            p.Fill([&](Vec2 x) { return Box(x, c, half, r); }, fill);
        }
    });
    cache[key] = s;
    return s;
}

SpritePtr DiscSprite(Color fill) {
    return DeferredSprite("Disc", 128, 128,
                          [=](Painter& p) { p.Fill([](Vec2 x) { return Circle(x, {64, 64}, 62); }, fill); });
}

SpritePtr RingSprite(Color color, float thickness) {
    return DeferredSprite("Ring", 128, 128, [=](Painter& p) {
        p.Fill([&](Vec2 x) { return std::fabs(Circle(x, {64, 64}, 62 - thickness * 0.5f)) - thickness * 0.5f; },
               color);
    });
}

namespace {

// Draws an icon in a 128-unit square.
void DrawIcon(Painter& p, Icon icon) {
    const Color white = Color::white();
    auto fill = [&](const Field& f, float slope = 1.0f) { p.Fill(f, white, slope); };
    switch (icon) {
        case Icon::Pause:
            fill([](Vec2 x) { return Box(x, {46, 64}, {11, 36}, 4); });
            fill([](Vec2 x) { return Box(x, {82, 64}, {11, 36}, 4); });
            break;
        case Icon::Play:
        case Icon::Next:
            fill([](Vec2 x) { return Triangle(x, {40, 24}, {40, 104}, {102, 64}) - 3; });
            if (icon == Icon::Next) fill([](Vec2 x) { return Box(x, {104, 64}, {6, 38}, 3); });
            break;
        case Icon::SoundOn:
        case Icon::SoundOff:
            fill([](Vec2 x) { return Box(x, {30, 64}, {12, 18}, 3); });
            fill([](Vec2 x) { return Triangle(x, {30, 64}, {70, 24}, {70, 104}); });
            if (icon == Icon::SoundOn) {
                for (float r : {22.0f, 40.0f})
                    fill([r](Vec2 x) {
                        const float ring = std::fabs(Circle(x, {72, 64}, r)) - 4;
                        return std::max(ring, -(x.x - 80));
                    });
            } else {
                fill([](Vec2 x) { return Segment(x, {82, 44}, {112, 84}, 6); });
                fill([](Vec2 x) { return Segment(x, {82, 84}, {112, 44}, 6); });
            }
            break;
        case Icon::Hand:
            // An open palm: four fingers, a thumb and the palm.
            fill([](Vec2 x) { return Box(x, {64, 46}, {26, 26}, 12); });
            for (int i = 0; i < 4; ++i) {
                const float fx = 44 + 13.5f * static_cast<float>(i);
                const float top = (i == 1 || i == 2) ? 108.0f : 98.0f;
                fill([fx, top](Vec2 x) { return Segment(x, {fx, 56}, {fx, top}, 6.5f); });
            }
            fill([](Vec2 x) { return Segment(x, {40, 40}, {20, 72}, 7); });
            break;
        case Icon::Drop:
            fill([](Vec2 x) { return Box(x, {64, 28}, {40, 8}, 4); });
            fill([](Vec2 x) { return Segment(x, {64, 110}, {64, 60}, 8); });
            fill([](Vec2 x) { return Triangle(x, {36, 66}, {92, 66}, {64, 40}); });
            break;
        case Icon::Convert:
        case Icon::Scissors:
            // Scissors: two rings and two crossed blades.
            for (float s : {-1.0f, 1.0f}) {
                fill([s](Vec2 x) { return std::fabs(Circle(x, {64 + s * 22, 34}, 14)) - 5; });
                fill([s](Vec2 x) { return Segment(x, {64 + s * 14, 46}, {64 - s * 22, 112}, 6); });
            }
            fill([](Vec2 x) { return Circle(x, {64, 66}, 6); });
            break;
        case Icon::Walk:
            fill([](Vec2 x) { return Circle(x, {70, 104}, 12); });
            fill([](Vec2 x) { return Segment(x, {66, 86}, {58, 54}, 8); });
            fill([](Vec2 x) { return Segment(x, {58, 54}, {76, 16}, 7); });
            fill([](Vec2 x) { return Segment(x, {58, 54}, {40, 20}, 7); });
            fill([](Vec2 x) { return Segment(x, {64, 80}, {88, 64}, 6); });
            fill([](Vec2 x) { return Segment(x, {64, 80}, {42, 66}, 6); });
            break;
        case Icon::SwitchHand:
            fill([](Vec2 x) { return std::max(std::fabs(Circle(x, {64, 64}, 38)) - 7, -(x.y - 60)); });
            fill([](Vec2 x) { return Triangle(x, {10, 66}, {44, 66}, {27, 40}); });
            fill([](Vec2 x) { return std::max(std::fabs(Circle(x, {64, 64}, 38)) - 7, (x.y - 68)); });
            fill([](Vec2 x) { return Triangle(x, {84, 62}, {118, 62}, {101, 88}); });
            break;
        case Icon::ChairVacant:
        case Icon::ChairWaiting:
            fill([](Vec2 x) { return Box(x, {58, 94}, {22, 24}, 6); });  // back
            fill([](Vec2 x) { return Box(x, {66, 62}, {32, 8}, 4); });   // seat
            fill([](Vec2 x) { return Box(x, {66, 34}, {5, 22}, 2); });   // column
            fill([](Vec2 x) { return Box(x, {66, 12}, {28, 4}, 3); });   // base
            if (icon == Icon::ChairWaiting) {
                // Someone is sitting: a head and shoulders.
                fill([](Vec2 x) { return Circle(x, {92, 104}, 13); });
                fill([](Vec2 x) { return Box(x, {92, 78}, {14, 10}, 8); });
            }
            break;
        case Icon::Clock:
            fill([](Vec2 x) { return std::fabs(Circle(x, {64, 64}, 50)) - 7; });
            fill([](Vec2 x) { return Segment(x, {64, 64}, {64, 98}, 5); });
            fill([](Vec2 x) { return Segment(x, {64, 64}, {88, 56}, 5); });
            break;
        case Icon::Check:
            fill([](Vec2 x) { return Segment(x, {28, 64}, {54, 36}, 9); });
            fill([](Vec2 x) { return Segment(x, {54, 36}, {102, 96}, 9); });
            break;
        case Icon::Restart:
            fill([](Vec2 x) {
                const float ring = std::fabs(Circle(x, {64, 64}, 38)) - 8;
                return std::max(ring, -std::max(x.x - 64, 84 - x.y));
            });
            fill([](Vec2 x) { return Triangle(x, {60, 124}, {60, 78}, {88, 101}); });
            break;
        case Icon::Home:
            fill([](Vec2 x) { return Triangle(x, {14, 64}, {114, 64}, {64, 110}); });
            fill([](Vec2 x) { return Box(x, {64, 40}, {34, 28}, 3); });
            p.Erase([](Vec2 x) { return Box(x, {64, 30}, {10, 18}, 2); });
            break;
        case Icon::Video:
            fill([](Vec2 x) { return Box(x, {52, 64}, {38, 28}, 8); });
            fill([](Vec2 x) { return Triangle(x, {90, 64}, {120, 40}, {120, 88}); });
            break;
        case Icon::Star:
            fill([](Vec2 x) {
                // A five-pointed star as the union of the triangles from its points.
                float d = 1e9f;
                for (int i = 0; i < 5; ++i) {
                    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
                    const float b1 = a + 2 * kPi * 2 / 5, b2 = a - 2 * kPi * 2 / 5;
                    const Vec2 tip{64 + 58 * std::cos(a), 64 + 58 * std::sin(a)};
                    const Vec2 l{64 + 22 * std::cos(b1 + kPi), 64 + 22 * std::sin(b1 + kPi)};
                    const Vec2 r{64 + 22 * std::cos(b2 + kPi), 64 + 22 * std::sin(b2 + kPi)};
                    d = std::min(d, Triangle(x, tip, l, r));
                }
                return std::min(d, Circle(x, {64, 64}, 24));
            });
            break;
        case Icon::Coin:
            p.Fill([](Vec2 x) { return Circle(x, {64, 64}, 56); }, {0.98f, 0.78f, 0.15f, 1});
            p.Fill([](Vec2 x) { return std::fabs(Circle(x, {64, 64}, 44)) - 3; }, {0.85f, 0.58f, 0.08f, 1});
            p.Fill([](Vec2 x) { return Box(x, {64, 64}, {7, 24}, 3); }, {0.85f, 0.58f, 0.08f, 1});
            break;
        case Icon::ArrowLeft:
            fill([](Vec2 x) { return Triangle(x, {24, 64}, {72, 104}, {72, 24}) - 2; });
            fill([](Vec2 x) { return Box(x, {88, 64}, {20, 12}, 3); });
            break;
        case Icon::ArrowRight:
            fill([](Vec2 x) { return Triangle(x, {104, 64}, {56, 24}, {56, 104}) - 2; });
            fill([](Vec2 x) { return Box(x, {40, 64}, {20, 12}, 3); });
            break;
        case Icon::Gear:
            // Eight teeth round a ring.
            fill([](Vec2 x) {
                float d = std::fabs(Circle(x, {64, 64}, 34)) - 12;
                for (int i = 0; i < 8; ++i) {
                    const float a = 2 * kPi * static_cast<float>(i) / 8;
                    const Vec2 dir{std::cos(a), std::sin(a)};
                    d = std::min(d, Segment(x, Vec2{64, 64} + dir * 40, Vec2{64, 64} + dir * 52, 8));
                }
                return std::max(d, -Circle(x, {64, 64}, 16));
            });
            break;
        case Icon::Lock:
            fill([](Vec2 x) { return Box(x, {64, 44}, {40, 32}, 8); });
            fill([](Vec2 x) { return std::max(std::fabs(Circle(x, {64, 80}, 26)) - 8, 76 - x.y); });
            fill([](Vec2 x) { return Box(x, {38, 80}, {8, 6}, 2); });
            fill([](Vec2 x) { return Box(x, {90, 80}, {8, 6}, 2); });
            p.Erase([](Vec2 x) { return Circle(x, {64, 50}, 8); });
            p.Erase([](Vec2 x) { return Box(x, {64, 34}, {4, 10}, 2); });
            break;
        case Icon::Power:
            fill(
                [](Vec2 x) {
                    const float ring = std::fabs(Circle(x, {64, 60}, 40)) - 8;
                    // Open at the top, where the stroke stands.
                    return std::max(ring, -(std::fabs(x.x - 64) - 18 + std::max(0.0f, 80 - x.y)));
                },
                1.42f);  // the opening's two sides add up
            fill([](Vec2 x) { return Segment(x, {64, 66}, {64, 112}, 8); });
            break;
        case Icon::More:
            for (float y : {28.0f, 64.0f, 100.0f}) fill([y](Vec2 x) { return Circle(x, {64, y}, 12); });
            break;
        case Icon::Bag:
            fill([](Vec2 x) { return Box(x, {64, 48}, {40, 34}, 8); });
            fill([](Vec2 x) { return std::max(std::fabs(Circle(x, {64, 84}, 22)) - 6, 80 - x.y); });
            break;
        case Icon::Globe:
            fill([](Vec2 x) { return std::fabs(Circle(x, {64, 64}, 48)) - 6; });
            fill([](Vec2 x) { return std::fabs((Vec2{(x.x - 64) * 2.2f, x.y - 64}).magnitude() - 48) - 6; },
                 2.2f);  // squeezed across
            fill([](Vec2 x) { return Box(x, {64, 64}, {48, 4}, 2); });
            fill([](Vec2 x) { return std::max(Box(x, {64, 90}, {40, 4}, 2), Circle(x, {64, 64}, 50)); });
            fill([](Vec2 x) { return std::max(Box(x, {64, 38}, {40, 4}, 2), Circle(x, {64, 64}, 50)); });
            break;
        case Icon::Camera:
            fill([](Vec2 x) { return Box(x, {64, 58}, {50, 36}, 14); });
            fill([](Vec2 x) { return Box(x, {64, 94}, {18, 8}, 4); });
            p.Erase([](Vec2 x) { return std::fabs(Circle(x, {64, 58}, 20)) - 6; });
            fill([](Vec2 x) { return Circle(x, {96, 80}, 5); });
            break;
        case Icon::Pot:
            // A cooking pot with its lid and handles.
            fill([](Vec2 x) { return Box(x, {64, 48}, {40, 28}, 10); });
            fill([](Vec2 x) { return Box(x, {64, 84}, {46, 5}, 3); });
            fill([](Vec2 x) { return Box(x, {64, 96}, {10, 6}, 4); });
            fill([](Vec2 x) { return Box(x, {16, 60}, {10, 5}, 3); });
            fill([](Vec2 x) { return Box(x, {112, 60}, {10, 5}, 3); });
            break;
        case Icon::Gift:
            fill([](Vec2 x) { return Box(x, {64, 44}, {40, 32}, 5); });
            fill([](Vec2 x) { return Box(x, {64, 82}, {46, 8}, 3); });
            p.Erase([](Vec2 x) { return Box(x, {64, 60}, {5, 60}, 0); });
            for (float s : {-1.0f, 1.0f})
                fill([s](Vec2 x) { return std::fabs(Circle(x, {64 + s * 16, 102}, 12)) - 4; });
            break;
    }
}

}  // namespace

SpritePtr IconSprite(Icon icon) {
    static std::map<Icon, SpritePtr> cache;
    if (auto it = cache.find(icon); it != cache.end()) return it->second;
    SpritePtr s = DeferredSprite("Icon", 128, 128, [icon](Painter& p) { DrawIcon(p, icon); });
    cache[icon] = s;
    return s;
}

namespace {

// Draws a head and shoulders wearing `look` in a 128-unit square.
void DrawPortrait(Painter& p, const PortraitLook& look) {
    const Color skin = look.skin;
    const Color h = look.hair;
    p.Fill([](Vec2 x) { return Box(x, {64, 64}, {63, 63}, 16); }, PortraitBackground(look.cut));
    p.Fill([](Vec2 x) { return Box(x, {64, 4}, {44, 22}, 18); }, {0.25f, 0.42f, 0.65f, 1});  // shoulders
    p.Fill([](Vec2 x) { return Box(x, {64, 30}, {12, 14}, 4); }, skin);                      // neck
    // The cut sits behind and above the face; its outline is the style.
    switch (look.cut) {
        case PortraitCut::Crop:  // short crop, close at the sides
            p.Fill([](Vec2 x) { return Circle(x, {64, 74}, 36); }, h);
            break;
        case PortraitCut::FlatTop:  // long on top over clipped sides
            p.Fill([](Vec2 x) { return Box(x, {64, 82}, {36, 30}, 8); }, h);
            break;
        case PortraitCut::SidePart:  // side part with a sweep
            p.Fill([](Vec2 x) { return Circle(x, {60, 76}, 38); }, h);
            p.Fill([](Vec2 x) { return Circle(x, {92, 96}, 16); }, h);
            break;
        case PortraitCut::Full:  // full, down over the ears
            p.Fill([](Vec2 x) { return Box(x, {64, 66}, {40, 40}, 30); }, h);
            break;
    }
    p.Fill([](Vec2 x) { return Box(x, {64, 60}, {27, 32}, 24); }, skin);  // face
    // A fringe over the forehead, its depth differing per look.
    const float fringe = look.cut == PortraitCut::FlatTop || look.cut == PortraitCut::Full ? 90.0f : 84.0f;
    p.Fill([fringe](Vec2 x) { return std::max(Box(x, {64, 80}, {28, 18}, 10), fringe - x.y); }, h);
    const Color brows = look.brows;
    for (float s : {-1.0f, 1.0f}) {
        p.Fill([s](Vec2 x) { return Box(x, {64 + s * 11, 73}, {6, 1.6f}, 1.5f); }, brows);
        p.Fill([s](Vec2 x) { return Circle(x, {64 + s * 11, 64}, 4.5f); }, Color::white());
        p.Fill([s](Vec2 x) { return Circle(x, {64 + s * 11, 64}, 3.0f); }, look.eyes);
    }
    p.Fill([](Vec2 x) { return std::max(std::fabs(Circle(x, {64, 54}, 10)) - 2, x.y - 50); }, {0.75f, 0.35f, 0.35f, 1});
    if (look.beard)
        p.Fill([](Vec2 x) { return std::max(Box(x, {64, 42}, {26, 16}, 14), x.y - 50); }, h);
}

// The level thumbnails: eight looks from four cuts and four hair colours.
PortraitLook StyleLook(int style) {
    const Color hair[4] = {
        {0.22f, 0.13f, 0.07f, 1}, {0.08f, 0.07f, 0.07f, 1}, {0.72f, 0.50f, 0.22f, 1}, {0.45f, 0.25f, 0.12f, 1}};
    PortraitLook look;
    look.hair = hair[style % 4];
    look.cut = static_cast<PortraitCut>(style / 2);
    look.beard = style % 4 == 1;
    return look;
}

}  // namespace

SpritePtr HairStyleSprite(int style) {
    static std::map<int, SpritePtr> cache;
    style = ((style % 8) + 8) % 8;
    if (auto it = cache.find(style); it != cache.end()) return it->second;
    SpritePtr s = DeferredSprite("HairStyle" + std::to_string(style), 128, 128,
                                 [style](Painter& p) { DrawPortrait(p, StyleLook(style)); });
    cache[style] = s;
    return s;
}

SpritePtr PortraitSprite(const PortraitLook& look, int pixels) {
    pixels = std::max(pixels, 1);
    const float scale = static_cast<float>(pixels) / 128.0f;
    return DeferredSprite("Wanted", pixels, pixels, [look, scale](Painter& p) {
        p.scale = scale;
        DrawPortrait(p, look);
    });
}

Color PortraitBackground(PortraitCut cut) {
    const Color bg[4] = {
        {0.86f, 0.93f, 0.98f, 1}, {0.98f, 0.9f, 0.86f, 1}, {0.9f, 0.97f, 0.88f, 1}, {0.96f, 0.9f, 0.98f, 1}};
    return bg[static_cast<int>(cut) % 4];
}

PortraitCut PortraitCutOf(const std::string& styleName) {
    // What each style keeps once its long hair is gone: the crop and the
    // undercut their tops over clipped sides, the bob a rounded short cut
    // with a part, the mane a fuller cut over the ears.
    if (styleName == "Undercut") return PortraitCut::FlatTop;
    if (styleName == "Bob") return PortraitCut::SidePart;
    if (styleName == "Mane") return PortraitCut::Full;
    return PortraitCut::Crop;
}

std::shared_ptr<engine::Texture> AppIconTexture(int pixels) {
    pixels = std::max(pixels, 1);
    Painter p(pixels, pixels);
    // A customer with the side-parted sweep, the salon's signature cut...
    p.scale = static_cast<float>(pixels) / 128.0f;
    DrawPortrait(p, StyleLook(4));
    // ...and the scissors on a badge in the bottom-right corner.
    const Color badge{0.13f, 0.38f, 0.42f, 1};
    p.Fill([](Vec2 x) { return Circle(x, {100, 28}, 27); }, Color::white());
    p.Fill([](Vec2 x) { return Circle(x, {100, 28}, 24); }, badge);
    p.origin = Vec2{100.0f - 18.0f, 28.0f - 18.0f} * p.scale;
    p.scale *= 36.0f / 128.0f;
    DrawIcon(p, Icon::Scissors);
    return p.Texture("AppIcon");
}

}  // namespace salon::content
