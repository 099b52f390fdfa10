#include "src/hair/HairStyle.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace salon {

namespace {

struct NaturalShade {
    engine::Color color;
    float weight;  // how common it is among customers
};

// Hair as it grows and as it greys: mostly browns and blacks, then blondes,
// the reds, and the greys of older customers.
constexpr std::array<NaturalShade, 14> kNaturalShades{{
    {{0.06f, 0.05f, 0.05f, 1}, 1.2f},  // black
    {{0.11f, 0.08f, 0.06f, 1}, 1.2f},  // soft black
    {{0.20f, 0.13f, 0.08f, 1}, 1.4f},  // dark brown
    {{0.32f, 0.21f, 0.12f, 1}, 1.4f},  // brown
    {{0.40f, 0.22f, 0.11f, 1}, 0.8f},  // chestnut
    {{0.50f, 0.36f, 0.22f, 1}, 0.9f},  // light brown
    {{0.46f, 0.17f, 0.09f, 1}, 0.5f},  // auburn
    {{0.66f, 0.32f, 0.14f, 1}, 0.4f},  // copper
    {{0.62f, 0.48f, 0.30f, 1}, 0.7f},  // dark blonde
    {{0.80f, 0.64f, 0.38f, 1}, 0.6f},  // golden blonde
    {{0.88f, 0.82f, 0.66f, 1}, 0.3f},  // platinum blonde
    {{0.40f, 0.39f, 0.38f, 1}, 0.4f},  // salt and pepper
    {{0.62f, 0.61f, 0.60f, 1}, 0.4f},  // grey
    {{0.84f, 0.84f, 0.83f, 1}, 0.2f},  // silver
}};

// The shade the customer before came in, so the next one looks different.
int& PreviousShade() {
    static int previous = -1;
    return previous;
}

}  // namespace

engine::Color HairStyle::NaturalColour(float pick, float lightness, float warmth) {
    float total = 0.0f;
    for (const NaturalShade& s : kNaturalShades) total += s.weight;
    float at = pick * total;
    int index = static_cast<int>(kNaturalShades.size()) - 1;
    for (int i = 0; i < static_cast<int>(kNaturalShades.size()); ++i) {
        const float w = kNaturalShades[static_cast<size_t>(i)].weight;
        if (at < w) {
            index = i;
            break;
        }
        at -= w;
    }
    // Two customers in a row never share a shade or its neighbours: the
    // second moves half the range on, as a style drawn twice moves past.
    const int n = static_cast<int>(kNaturalShades.size());
    int& previous = PreviousShade();
    if (previous >= 0 && std::abs(index - previous) <= 1) index = (index + n / 2) % n;
    previous = index;
    const NaturalShade* chosen = &kNaturalShades[static_cast<size_t>(index)];
    // Each head of a shade differs a little: a tenth lighter or darker, a
    // touch warmer or cooler, still red over green over blue as hair is.
    const float l = 0.9f + 0.2f * lightness, w = (warmth - 0.5f) * 0.1f;
    const engine::Color& c = chosen->color;
    const float g = std::min(0.95f, c.g * l);
    const float r = std::clamp(c.r * l * (1.0f + w), g, 0.95f);
    const float b = std::min(c.b * l * (1.0f - w), g);
    return {r, g, b, 1.0f};
}

void HairStyle::Awake() { accuracyCalculator.SetOwner(this); }

void HairStyle::Start() {
    if (!hairMaterial) {
        engine::Log::Warning("HairStyle '" + gameObject().name() + "' has no hair material to colour");
        return;
    }
    // A colour the content gave the style stays; otherwise the customer
    // comes in with a natural one.
    engine::Color c = color;
    if (!colourChosen) {
        const float pick = engine::Random::value(), lightness = engine::Random::value(),
                    warmth = engine::Random::value();
        c = NaturalColour(pick, lightness, warmth);
    }
    c.a = 1.0f;
    hairMaterial->SetColor("_Color", c);
    // The hair that is left is the same head of hair, a shade deeper where
    // it lies close to the scalp.
    if (stylingMaterial) stylingMaterial->SetColor("_Color", engine::Color::Lerp(c, engine::Color::black(), 0.12f));
    color = c;
    colourChosen = true;
}

}  // namespace salon
