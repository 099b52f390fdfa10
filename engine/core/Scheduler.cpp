/*
 * Keeps timed calls in one list that RunDue walks by index. Schedule appends entries and
 * cancelling only marks them dead; RunDue erases the dead ones after its loop, so a running call
 * may schedule or cancel others. The object's scheduledCount goes up in Schedule and down in Kill,
 * which lets the cancel methods skip the search at zero.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/EngineInternal.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace engine {

void Scheduler::Schedule(Component& c, const MemberKey& key, std::function<void()> fn, float delay, float repeat,
                         const char* name) {
    if (!c.gameObject().activeInHierarchy()) {
        Log::Warning(std::string("scheduled call ") + (name && *name ? name : "") + " on inactive object '" + c.name() +
                     "' ignored");
        return;
    }
    if (repeat == 0.0f) {
        Log::Error(std::string("repeating call ") + name + " needs a rate above zero; it runs once");
        repeat = -1.0f;
    }
    // A negative delay counts as zero. The name is kept as a pointer, so its text must outlive the
    // call.
    calls_.push_back({Ref<Component>(&c), key, std::move(fn), engine_.time() + std::max(0.0f, delay), repeat,
                      name ? name : "", engine_.frameCount(), false});
    ++c.gameObject().scheduledCount;
}

// The call must not be dead yet, or the object's count would drop twice for it; callers check
// first.
void Scheduler::Kill(Call& call, GameObject& obj) {
    call.dead = true;
    dirty_ = true;
    if (ENGINE_CHECK(obj.scheduledCount > 0, "an object's count of scheduled calls would go below zero"))
        --obj.scheduledCount;
}

void Scheduler::Cancel(Component& c, const unsigned char* key) {
    GameObject& obj = c.gameObject();
    if (obj.scheduledCount <= 0) return;
    for (auto& s : calls_) {
        if (s.dead || s.target.get() != &c) continue;
        if (key && std::memcmp(s.key.data(), key, s.key.size()) != 0) continue;
        Kill(s, obj);
    }
}

void Scheduler::CancelAll(GameObject& obj) {
    if (obj.scheduledCount <= 0) return;
    for (auto& s : calls_)
        if (!s.dead && s.target && &s.target->gameObject() == &obj) Kill(s, obj);
}

bool Scheduler::IsScheduled(const Component& c, const unsigned char* key) const {
    for (const auto& s : calls_) {
        if (s.dead || s.target.get() != &c) continue;
        if (!key || std::memcmp(s.key.data(), key, s.key.size()) == 0) return true;
    }
    return false;
}

void Scheduler::RunDue() {
    const double now = engine_.time();
    const long long frame = engine_.frameCount();
    // Calls added during the loop lie past n and wait for a later run.
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].dead) continue;
        Component* c = calls_[i].target.get();
        // The target is gone, so there is no object whose count could be lowered; the entry is
        // marked directly instead of through Kill.
        if (!c) {
            calls_[i].dead = true;
            dirty_ = true;
            continue;
        }
        if (calls_[i].frame >= frame || now < calls_[i].next) continue;
        auto fn = calls_[i].fn;  // the call may grow the list
        const char* name = calls_[i].name;
        // With a rate of 1, next at 5 and now at 9.5, next becomes max(6, 8.5) = 8.5: already due
        // for the following frame, with the older backlog dropped.
        if (calls_[i].repeat > 0) {
            // Catch up at most one call per frame so a tiny rate cannot stall a frame.
            calls_[i].next = std::max(calls_[i].next + calls_[i].repeat, now - calls_[i].repeat);
        } else {
            // Done before the call runs, so IsScheduled no longer counts it and the callback can
            // schedule the same member again.
            Kill(calls_[i], c->gameObject());
        }
        EngineInternal::Guard(engine_, c, *name ? name : "scheduled call", fn);
    }
    if (dirty_) {
        std::erase_if(calls_, [](const Call& s) { return s.dead; });
        dirty_ = false;
    }
}

}  // namespace engine
