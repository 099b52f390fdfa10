#include "src/common/Tags.h"

#include "engine/core/GameObject.h"

namespace salon {

void Tags::Register() {
    static const bool done = [] {
        for (std::string_view tag :
             {Pickable, Picked, Dropable, PickingHand, Player, Instrument, Brush, LeftCut, RightCut, UpCut, DownCut,
              Fridge, LiquidSurface, LiquidStream, ScoobFillingEnable, Untagged})
            engine::Tags::Register(tag);
        return true;
    }();
    (void)done;
}

namespace {
// The engine's tag table is built on first use, so registering from a static
// initialiser is safe whatever order the program's initialisers run in.
[[maybe_unused]] const bool registeredAtLoad = (Tags::Register(), true);
}  // namespace

}  // namespace salon
