/*
 * Rewinds a needle by a share of its unwrapped angle.
 */
#include "src/gameplay/NeedleAngle.h"

#include <cmath>

namespace salon {

void TurnNeedleBack(engine::Transform& needle, float expectedTurn, float percent) {
    engine::Vec3 e = needle.localEulerAngles();
    const float turns = std::round((expectedTurn - e.z) / 360.0f);
    // With z = 2 and 360 expected, turns is 1 and a is 362; 50 percent back leaves 181.
    const float a = e.z + 360.0f * turns;
    e.z = a - percent * a / 100.0f;
    needle.SetLocalEulerAngles(e);
}

}  // namespace salon
