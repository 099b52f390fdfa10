#pragma once
// The staff's breakfast recipe, a card on the kitchen screen. Each line
// ticks once what it asks for is there to see (two yolks in the mixing bowl,
// chopped tomato on the plate, the milk poured, ...); when every line has
// ticked the card completes with a jingle. What is done lasts for the run.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace salon {
class HearthBurner;
class LiquidGrow;
class OpenningObject;
}  // namespace salon

namespace salon::content {

class MixingMeter;
class SauceSpot;

// A round dish on a counter, for telling what lies in it.
struct Dish {
    engine::Ref<engine::Transform> at;  // the middle of its floor
    float radius = 0.12f;
    float height = 0.15f;
    bool Holds(const engine::Vec3& p) const;
};

class RecipeCard : public engine::Component {
public:
    enum Line { Eggs, Tomato, Milk, IceCream, Sauce, Cheese, Beat, Burner, Fridge, kLines };
    static const char* kTitle;
    static const char* LineText(int line);

    std::vector<engine::Ref<engine::Text>> texts;        // one per line
    std::vector<engine::Ref<engine::GameObject>> ticks;  // one per line, shown when done
    Dish mixingBowl, plate, dessertBowl, pizza;
    engine::Ref<LiquidGrow> milk;
    engine::Ref<SauceSpot> sauce;
    engine::Ref<MixingMeter> mixing;
    std::vector<engine::Ref<HearthBurner>> knobs;
    engine::Ref<OpenningObject> fridge;
    engine::Ref<engine::AudioSource> source;
    engine::AudioClipPtr jingle;
    int eggsNeeded = 2;
    int cheeseNeeded = 6;
    float sauceNeeded = 1.0f;  // seconds of stream on the plate
    float mixNeeded = 0.75f;   // share of the bowl mixed

    bool done(int line) const { return done_[static_cast<size_t>(line)]; }
    bool complete() const { return complete_; }

    void Update() override;

private:
    bool Check(int line);
    int CountIn(const Dish& dish, const std::string& ingredient) const;
    void Tick(int line);
    bool done_[kLines] = {};
    bool complete_ = false;
    std::vector<bool> knobWasOn_;
    bool fridgeWasOpen_ = false;
    float nextLook_ = 0.0f;
};

}  // namespace salon::content
