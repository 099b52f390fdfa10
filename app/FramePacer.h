#pragma once
// Paces a run on real time to the game's frame cap, in a window as
// headless: a frame begins no sooner than one budget after the one before.
// A display whose swap waits for its refresh paces the frames already, and
// the wait here is then next to nothing; a display without vsync, or one
// refreshing faster than the cap, is held to the cap by the wait.

namespace salon {

class FramePacer {
public:
    static constexpr double kLongestStep = 0.25;  // a hitch steps at most this far

    explicit FramePacer(double framesPerSecond);

    // Seconds to wait, from `now` (seconds on a steady clock), before the
    // next frame may begin.
    double WaitBefore(double now) const;
    // The next frame begins at `now`; returns the time it steps: since the
    // last frame began (one budget for the first), at most kLongestStep.
    float Begin(double now);

private:
    double budget_;
    double last_ = -1;
};

}  // namespace salon
