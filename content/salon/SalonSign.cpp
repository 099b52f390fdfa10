#include "content/salon/SalonSign.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/salon/SalonRoom.h"
#include "content/salon/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"

namespace salon::content {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The face's picture: wide and short like the board, fine enough that a
// name of 24 letters stays sharp from across the room.
constexpr int kFaceWidth = 1024, kFaceHeight = 148;
constexpr float kBoardWidth = 3.2f, kBoardHeight = 0.46f;
constexpr int kGlowRadius = 7;

// A box blur of `m` (w x h) of radius r, across and then down, the edge
// pixels repeated beyond the edges. Each window's sum is the last one's with
// one pixel in and one out, kept in double so the long runs do not drift.
void Blur(std::vector<float>& m, int w, int h, int r) {
    std::vector<float> tmp(m.size());
    const double k = 1.0 / static_cast<double>(2 * r + 1);
    auto pass = [&](const std::vector<float>& from, std::vector<float>& to, int lines, int length, size_t along,
                    size_t across) {
        for (int line = 0; line < lines; ++line) {
            const float* in = from.data() + static_cast<size_t>(line) * across;
            float* out = to.data() + static_cast<size_t>(line) * across;
            auto at = [&](int i) { return static_cast<double>(in[static_cast<size_t>(std::clamp(i, 0, length - 1)) * along]); };
            double sum = 0;
            for (int d = -r; d <= r; ++d) sum += at(d);
            for (int i = 0; i < length; ++i) {
                out[static_cast<size_t>(i) * along] = static_cast<float>(sum * k);
                sum += at(i + r + 1) - at(i - r);
            }
        }
    };
    pass(m, tmp, h, w, 1, static_cast<size_t>(w));
    pass(tmp, m, w, h, static_cast<size_t>(w), 1);
}

// The sign's face from the letters' coverage: the board, a glow round the
// letters and a rim like a neon tube. Painted when the face is first drawn
// or looked at, so a run that draws nothing never blurs it.
class SignFace final : public engine::Texture::Source {
public:
    SignFace(std::vector<float> mask, Color board, Color letters, Color glow)
        : mask_(std::move(mask)), board_(board), letters_(letters), glow_(glow) {}

    void Paint(std::vector<uint8_t>& out, int w, int h) const override {
        if (mask_.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return;
        // A board without a name has no glow to blur.
        std::vector<float> halo = mask_;
        if (std::any_of(mask_.begin(), mask_.end(), [](float m) { return m != 0; })) {
            Blur(halo, w, h, kGlowRadius);
            Blur(halo, w, h, kGlowRadius);
        }
        auto to8 = [](float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y * w + x);
                // A thin bright rim round the board, like the tube of a neon sign.
                const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
                const float rim = edge >= 5 && edge <= 8 ? 0.8f : 0.0f;
                const float g = std::min(1.0f, halo[i] * 2.2f);
                Color c = board_;
                for (int ch = 0; ch < 3; ++ch) {
                    float v = (&c.r)[ch];
                    v += (&glow_.r)[ch] * (g * 0.75f + rim * 0.6f);
                    v = v * (1.0f - mask_[i]) + (&letters_.r)[ch] * mask_[i];
                    (&c.r)[ch] = v;
                }
                out[i * 4 + 0] = to8(c.r);
                out[i * 4 + 1] = to8(c.g);
                out[i * 4 + 2] = to8(c.b);
                out[i * 4 + 3] = 255;
            }
    }

private:
    std::vector<float> mask_;
    Color board_, letters_, glow_;
};

}  // namespace

void LitSign::Awake() {
    if (face && !face->mainTexture) {
        face->mainTexture = std::make_shared<engine::Texture>();
        face->mainTexture->Resize(kFaceWidth, kFaceHeight);
    }
    Paint();
}

void LitSign::LateUpdate() {
    const engine::Text* t = text.get();
    if (t && t->text != painted_) Paint();
}

bool LitSign::IsLetter(const Color& c) { return c.r > 0.85f && c.g > 0.8f; }

void LitSign::Paint() {
    if (!face || !face->mainTexture) return;
    engine::Texture& tex = *face->mainTexture;
    const int w = tex.width(), h = tex.height();
    painted_ = text ? text->text : std::string();
    // Coverage of the letters, laid out by the text itself so the sign
    // breaks and shrinks words as any text of the game does.
    std::vector<float> mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
    if (const engine::Text* t = text.get(); t && !painted_.empty()) {
        const engine::Rect area{28, 14, static_cast<float>(w - 56), static_cast<float>(h - 28)};
        const engine::Text::LayoutResult& laid = t->Layout(area, 1.0f);
        for (const engine::Text::GlyphQuad& q : laid.quads) {
            const engine::Texture* page = q.texture.get();
            if (!page || page->width() == 0 || page->height() == 0) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(q.rect.x)));
            const int x1 = std::min(w, static_cast<int>(std::ceil(q.rect.x + q.rect.width)));
            const int y0 = std::max(0, static_cast<int>(std::floor(q.rect.y)));
            const int y1 = std::min(h, static_cast<int>(std::ceil(q.rect.y + q.rect.height)));
            const std::vector<uint8_t>& px = page->pixels();
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float u = q.uv.x + (static_cast<float>(x) + 0.5f - q.rect.x) / q.rect.width * q.uv.width;
                    const float v = q.uv.y + (static_cast<float>(y) + 0.5f - q.rect.y) / q.rect.height * q.uv.height;
                    const int sx = std::clamp(static_cast<int>(u * static_cast<float>(page->width())), 0,
                                              page->width() - 1);
                    const int sy = std::clamp(static_cast<int>(v * static_cast<float>(page->height())), 0,
                                              page->height() - 1);
                    const float a = px[(static_cast<size_t>(sy) * static_cast<size_t>(page->width()) +
                                        static_cast<size_t>(sx)) * 4 + 3] / 255.0f;
                    float& m = mask[static_cast<size_t>(y * w + x)];
                    m = std::max(m, a);
                }
        }
    }
    tex.Defer(w, h, std::make_shared<SignFace>(std::move(mask), board, letters, glow));
}

SalonSign BuildSalonSign(engine::Engine& e, const SalonRoom& room) {
    SalonSign s;
    // Over the middle of the mirror, across its top edge: below the ceiling
    // lamps as the player sees them from the door.
    const Vec3 centre{0, 2.58f, kRoomDepth / 2 - 0.14f};
    GameObject* board = e.CreateObject("SalonSign", room.root ? &room.root->transform() : nullptr);
    board->transform().SetPosition(centre);
    s.board = board;
    AddPart(e, &board->transform(), "SignBack", UnitCube(),
            Paint("SignBack", {0.12f, 0.08f, 0.10f, 1}), {0, 0, 0.04f}, {},
            {kBoardWidth + 0.1f, kBoardHeight + 0.1f, 0.06f});
    engine::MaterialPtr faceMat = Paint("SignFace", Color::white(), engine::ShadingKind::Unlit);
    AddPart(e, &board->transform(), "SignFace", engine::MakeQuadMesh(kBoardWidth, kBoardHeight), faceMat);
    // The words: a text the name dialog writes, drawn by the board.
    GameObject* words = e.CreateObject("SalonSignText", &board->transform());
    auto* text = words->AddComponent<engine::Text>();
    text->fontStyle = engine::Text::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->bestFit = true;
    text->minSize = 24;
    text->maxSize = 104;
    text->raycastTarget = false;
    s.text = text;
    s.lit = board->AddComponent<LitSign>();
    s.lit->text = engine::Ref<engine::Text>(text);
    s.lit->face = faceMat;

    // The camera takes the name from in front of the stations, off to the
    // left, looking up a little so the board sits above the dialog.
    GameObject* pose = e.CreateObject("SalonNameView", room.root ? &room.root->transform() : nullptr);
    const Vec3 eye{-1.2f, 2.05f, 2.35f};
    const Vec3 look{0.0f, 2.2f, centre.z};
    const Vec3 d = look - eye;
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    pose->transform().SetPosition(eye);
    pose->transform().SetEulerAngles({pitch, yaw, 0});
    s.viewPose = &pose->transform();
    return s;
}

}  // namespace salon::content
