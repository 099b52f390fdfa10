/*
 * Turns clock readings into waits and steps: Begin stores each frame's start in last_, and
 * WaitBefore reads it; negative means no frame yet.
 */
#include "app/FramePacer.h"

#include <algorithm>

namespace salon {

FramePacer::FramePacer(double framesPerSecond) : budget_(1.0 / std::max(1.0, framesPerSecond)) {}

double FramePacer::WaitBefore(double now) const {
    if (last_ < 0) return 0;
    return std::max(0.0, last_ + budget_ - now);
}

float FramePacer::Begin(double now) {
    const double step = last_ < 0 ? budget_ : now - last_;
    last_ = now;
    return static_cast<float>(std::clamp(step, 0.0, kLongestStep));
}

}  // namespace salon
