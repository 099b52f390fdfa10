#pragma once
// "Kitchen": the salon's staff kitchen, walked with the same player and two
// hands as the salon, where breakfast for the staff is made by the recipe
// card's lines: eggs, a chopped tomato, milk, ice cream, sauce, cheese, the
// beater, a burner and the fridge.

namespace engine {
class Engine;
}

namespace salon {
struct LaunchSettings;
}

namespace salon::content {

void BuildKitchenScene(engine::Engine& e, const LaunchSettings& launch);

}  // namespace salon::content
