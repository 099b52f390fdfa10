#pragma once
// Scheduled calls: a member of a component called after a delay of scaled
// time, once or at a rate. Calls are keyed by the member they call, so they
// can be cancelled and asked about, and keep its name for logs. The engine
// owns one and runs the due calls once a frame, after Update; an object that
// goes inactive loses its calls.

#include <functional>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class GameObject;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A repeat below zero calls once; zero is refused (logged) and calls once.
    // Refused with a log line when the component's object is inactive.
    void Schedule(Component& c, const MemberKey& key, std::function<void()> fn, float delay, float repeat,
                  const char* name);
    // Cancels c's calls of the member `key`, or all of c's calls when key is null.
    void Cancel(Component& c, const unsigned char* key);
    // Cancels every call on a component of obj.
    void CancelAll(GameObject& obj);
    bool IsScheduled(const Component& c, const unsigned char* key) const;

    // Makes the calls that are due this frame.
    void RunDue();
    void Clear() { calls_.clear(); }

private:
    struct Call {
        Ref<Component> target;
        MemberKey key;
        std::function<void()> fn;
        double next;
        float repeat;
        const char* name;
        long long frame;  // frame it was scheduled on; it never runs on that frame
        bool dead;
    };
    void Kill(Call& call, GameObject& obj);

    Engine& engine_;
    std::vector<Call> calls_;
    bool dirty_ = false;
};

}  // namespace engine
