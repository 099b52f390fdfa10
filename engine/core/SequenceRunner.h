#pragma once
// Runs the timed sequences of the scene. A sequence belongs to the component
// it was started on and stops with it, or when its object goes inactive.
// The engine owns one and resumes the sequences whose wait is over twice a
// frame: after the scheduled calls, and at the end of the frame for those
// waiting for it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;
class Engine;
class GameObject;
struct SequenceState;

class SequenceRunner {
public:
    explicit SequenceRunner(Engine& engine);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence up to its first wait now; an empty handle when it
    // ended there or could not start (an inactive owner is logged).
    SequenceHandle Start(Component& owner, Sequence sequence);
    // Stopping a sequence from inside itself ends it at its next wait.
    void Stop(SequenceHandle handle);
    void StopAll(GameObject& obj);
    void StopAll(Component& owner);
    size_t liveCount() const { return byId_.size(); }

    // Resumes the sequences that are due: those waiting for frames, time or
    // a condition, or (endOfFrame) those waiting for the end of the frame.
    void RunDue(bool endOfFrame);
    // Ends every sequence without resuming it.
    void Clear();

private:
    void Resume(SequenceState& s);
    void Finish(SequenceState& s);

    Engine& engine_;
    std::vector<std::unique_ptr<SequenceState>> sequences_;
    std::unordered_map<uint64_t, SequenceState*> byId_;
    uint64_t nextId_ = 1;
    long long eofPass_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
