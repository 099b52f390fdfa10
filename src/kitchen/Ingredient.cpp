/*
 * Gives the picked and dropped events plain methods to bind to.
 */
#include "src/kitchen/Ingredient.h"

namespace salon {

void Ingredient::EnableMe() { SetEnabled(true); }

void Ingredient::DisableMe() { SetEnabled(false); }

}  // namespace salon
