#pragma once
// One seedable random stream for the whole run.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t seed();
    // Integer in [low, high); returns low when the range is empty.
    static int Range(int low, int high);
    // Float in [low, high].
    static float Range(float low, float high);
    static float value();  // [0, 1]
    // A colour drawn from hue, saturation and value ranges (each in [0, 1]).
    static Color ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1, float valMin = 0,
                          float valMax = 1);
    static Vec3 insideUnitSphere();
};

}  // namespace engine
