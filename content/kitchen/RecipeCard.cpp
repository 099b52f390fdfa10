/*
 * Polls the kitchen about five times a second and ticks off recipe lines in whatever order they
 * are met. Update runs Check on each line still open, and Tick marks and shows those that pass.
 * Check reads the state of the stations directly or counts ingredients lying inside a Dish. Once
 * all lines are done, the card announces it and stops looking.
 */
#include "content/kitchen/RecipeCard.h"

#include <cmath>

#include "content/kitchen/MixingMeter.h"
#include "content/kitchen/SauceSpot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/WarningText.h"
#include "src/kitchen/HearthBurner.h"
#include "src/kitchen/Ingredient.h"
#include "src/kitchen/LiquidGrow.h"
#include "src/kitchen/OpenningObject.h"

namespace salon::content {

using engine::Vec3;

const char* RecipeCard::kTitle = "Breakfast for the staff";

const char* RecipeCard::LineText(int line) {
    // The texts follow the order of the Line enum, which indexes them; a new line needs its place
    // in both.
    static const char* const lines[kLines] = {"Crack two eggs into the bowl",
                                              "Chop a tomato onto the plate",
                                              "Pour milk into the bowl",
                                              "Scoop some ice cream",
                                              "Sauce the plate",
                                              "Sprinkle cheese on the pizza",
                                              "Beat the mixture",
                                              "Turn a burner on and off",
                                              "Open and close the fridge"};
    return line >= 0 && line < kLines ? lines[line] : "";
}

// Tests an upright cylinder in world axes, with 0.03 of slack below the floor for things that sit
// slightly under it. A dish without a transform holds nothing.
bool Dish::Holds(const Vec3& p) const {
    const engine::Transform* t = at.get();
    if (!t) return false;
    const Vec3 d = p - t->position();
    return d.y >= -0.03f && d.y <= height && std::sqrt(d.x * d.x + d.z * d.z) <= radius;
}

int RecipeCard::CountIn(const Dish& dish, const std::string& ingredient) const {
    // Counts by position, not by how a thing got there, and the name must match exactly. Each call
    // searches all ingredients, which is why Update limits how often it looks.
    int n = 0;
    for (const Ingredient* i : gameObject().engine().FindObjectsOfType<Ingredient>())
        if (i->name == ingredient && dish.Holds(i->transform().position())) ++n;
    return n;
}

bool RecipeCard::Check(int line) {
    switch (line) {
        case Eggs:
            return CountIn(mixingBowl, "Egg") >= eggsNeeded;
        case Tomato:
            return CountIn(plate, "Tomato") >= 1;
        case Milk:
            return milk && milk->filledAmount >= 1.0f;
        case IceCream:
            return CountIn(dessertBowl, "Ice cream") >= 1;
        case Sauce:
            return sauce && sauce->amount >= sauceNeeded;
        case Cheese:
            return CountIn(pizza, "Cheese") >= cheeseNeeded;
        case Beat:
            return mixing && mixing->share() >= mixNeeded;
        case Burner: {
            // A knob seen on that has since been turned off again.
            knobWasOn_.resize(knobs.size(), false);
            for (size_t k = 0; k < knobs.size(); ++k) {
                const HearthBurner* b = knobs[k].get();
                // A knob that is still processing is skipped, so its state is read only once it
                // has settled.
                if (!b || b->Processing) continue;
                // The memory is per knob: one burner left on and another that was never lit do not
                // tick the line.
                if (b->State) knobWasOn_[k] = true;
                else if (knobWasOn_[k]) return true;
            }
            return false;
        }
        case Fridge: {
            const OpenningObject* f = fridge.get();
            if (!f) return false;
            // The opening is remembered across looks, because a fridge that is merely shut looks
            // the same before and after use.
            if (f->Info.FridgeOpened) fridgeWasOpen_ = true;
            return fridgeWasOpen_ && !f->Info.FridgeOpened;
        }
        default:
            return false;
    }
}

void RecipeCard::Tick(int line) {
    // Nothing sets this back, so food taken out of a dish later does not untick its line. The
    // index must be from 0 to kLines - 1, as it is not checked here.
    done_[line] = true;
    // The card works with fewer texts or tick marks than lines; the missing ones are just not
    // shown.
    if (static_cast<size_t>(line) < texts.size())
        if (engine::Text* t = texts[static_cast<size_t>(line)].get()) t->color = {0.16f, 0.55f, 0.40f, 1};
    if (static_cast<size_t>(line) < ticks.size())
        if (engine::GameObject* g = ticks[static_cast<size_t>(line)].get()) g->SetActive(true);
    engine::Trace::Emit("recipe", engine::JsonObject().Str("line", LineText(line)).Int("index", line));
    // The chopped food is where the guide line asked for it: the line goes.
    if (line == Tomato)
        if (Dialogue* d = Dialogue::DLG.get()) d->UpdateDlg("");
}

void RecipeCard::Update() {
    if (complete_) return;
    // Looking for what lies in the dishes is done a few times a second.
    const float now = static_cast<float>(engine::Time::time());
    if (now < nextLook_) return;
    nextLook_ = now + 0.2f;
    // The done test comes first, which spares finished lines the search in Check and keeps Tick to
    // one call per line.
    for (int line = 0; line < kLines; ++line)
        if (!done_[line] && Check(line)) Tick(line);
    for (bool d : done_)
        if (!d) return;
    // Set before the jingle and message, and tested at the top of Update, so the ending plays
    // once.
    complete_ = true;
    if (engine::AudioSource* s = source.get()) s->PlayOneShot(jingle);
    if (WarningText* w = WarningText::warning.get()) w->ShowWarning("Breakfast is ready. Well done!", 3.0f);
    engine::Trace::Emit("recipe", engine::JsonObject().Str("title", kTitle).Bool("complete", true));
}

}  // namespace salon::content
