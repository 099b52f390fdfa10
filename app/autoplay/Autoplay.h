#pragma once
// A player that plays the salon by itself, through input only: it looks at
// the scene the way a player looks at the screen (where the apron hangs,
// what the pointer aims at, which buttons are up) and answers with the
// input a player would give: the walking axes, drags on the look pad, taps
// on buttons where they sit on the screen and finger drags over the hair.
//
//   good  serves every customer above the level's minimum, taking from the
//         trolley each tool the customer's style calls for (brush, razor,
//         trimmer, then scissors); short of time it leaves the shaving
//         patches
//   poor  stops short and lets the clock hand the first customer in; then
//         revives with a video and finishes, or, with no video to be had,
//         keeps cutting until the full ring times it out again
//   idle  starts the level and touches nothing more, so the clock runs out
//   skip  plays as poor does, but starts every video it is offered (the
//         revive, more time) and skips it at once, so nothing is granted
//
// Every style closes the house interstitials once they can be closed and
// lets the countdown of a rewarded interstitial run; all but skip watch the
// videos to their end.
//
// Call BeforeFrame before each engine step and AfterFrame after it; when
// finished() the level is over. The summary line reports the play.

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace salon {

class Autoplay {
public:
    enum class Style { Good, Poor, Idle, Skip };
    static bool ParseStyle(const std::string& name, Style& style);

    Autoplay(engine::Engine& engine, Style style);
    ~Autoplay();

    void BeforeFrame();
    void AfterFrame(float dt);
    bool finished() const;

    // {"kind":"summary",...}: the level, customers served, the accuracy of
    // every hand-in, whether the level was passed, the coins it paid, the
    // balance and stored progress afterwards, and the time played.
    std::string Summary() const;
    // Writes the summary to the trace and to standard output.
    void EmitSummary() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace salon
