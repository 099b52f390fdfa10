/*
 * Schedules ReteriveAdIds, whose body is empty, five seconds after Start.
 */
#include "src/frontend/AdsUnitLoader.h"

namespace salon {

void AdsUnitLoader::Start() { Invoke(&AdsUnitLoader::ReteriveAdIds, 5.0f, "ReteriveAdIds"); }

}  // namespace salon
