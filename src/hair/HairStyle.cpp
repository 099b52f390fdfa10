#include "src/hair/HairStyle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace salon {

void HairStyle::Awake() { accuracyCalculator.SetOwner(this); }

void HairStyle::Start() {
    if (!hairMaterial) {
        engine::Log::Warning("HairStyle '" + gameObject().name() + "' has no hair material to colour");
        return;
    }
    engine::Color c = engine::Random::ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    c.a = 1.0f;
    hairMaterial->SetColor("_Color", c);
    // The hair that is left is the same head of hair, a shade deeper where
    // it lies close to the scalp.
    if (stylingMaterial) stylingMaterial->SetColor("_Color", engine::Color::Lerp(c, engine::Color::black(), 0.12f));
    color = c;
    colourChosen = true;
}

}  // namespace salon
