/*
 * Draws every value from one generator that State() creates on first use, so the same seed and the
 * same order of calls repeat the same values.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
struct RandomState {
    uint64_t seed = 1;
    std::mt19937_64 gen{1};
};
RandomState& State() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    State().seed = seed;
    State().gen.seed(seed);
}
uint64_t Random::seed() { return State().seed; }

int Random::Range(int low, int high) {
    if (high <= low) return low;
    // The distribution includes both its ends, hence high - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(low, high - 1);
    return d(State().gen);
}

float Random::Range(float low, float high) {
    if (high <= low) return low;
    // Draw in [0, 1] inclusive so both ends can come up.
    double u = static_cast<double>(State().gen() >> 11) / static_cast<double>((1ull << 53) - 1);
    return low + static_cast<float>(u) * (high - low);
}

float Random::value() { return Range(0.0f, 1.0f); }

Color Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax) {
    float h = Range(hueMin, hueMax), s = Range(satMin, satMax), v = Range(valMin, valMax);
    return Color::HSVToRGB(h, s, v);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Points of the cube outside the sphere are drawn again, which keeps the spread even;
        // about 52% of tries pass, so the number of draws varies.
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
