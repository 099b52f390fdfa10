/*
 * Finds the text on its own object once, in Start, then rewrites it from Global::Coin every frame;
 * without a text it does nothing.
 */
#include "src/frontend/CoinUpdate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/frontend/Global.h"

namespace salon {

void CoinUpdate::Start() { txt = engine::Ref<engine::Text>(gameObject().GetComponent<engine::Text>()); }

void CoinUpdate::Update() {
    if (engine::Text* t = txt.get()) t->text = std::to_string(Global::Coin);
}

}  // namespace salon
