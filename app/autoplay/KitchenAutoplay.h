#pragma once
// Autoplay in the staff kitchen: it makes breakfast by the recipe card,
// through input only. It walks to each station, looks at what it wants
// until its pointer rests on it, taps the pick buttons to take things and
// put them down, and taps the kitchen's action buttons as they show:
// cracking two eggs, pouring milk and flour, beating the mixture, turning a
// burner on and off, opening and closing the fridge, chopping the tomato
// onto the plate, saucing it, sprinkling the pizza and scooping ice cream.
//
// The summary line says which recipe lines got done and whether the card
// completed.

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace salon {

class KitchenAutoplay {
public:
    explicit KitchenAutoplay(engine::Engine& engine);
    ~KitchenAutoplay();

    void BeforeFrame();
    void AfterFrame(float dt);
    bool finished() const;

    // {"kind":"summary","scene":"Kitchen","done":[...],"complete":...,...}
    std::string Summary() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace salon
