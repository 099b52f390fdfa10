/*
 * Forwards what a component asks for to the engine that owns its game object: sequences go to the
 * sequence runner, delayed calls to the scheduler. Apart from SetEnabled and isActiveAndEnabled,
 * the methods that go through the game object need one attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

namespace detail {
// Relaxed order is enough because the numbers only have to differ. They follow the order of first
// use, so they should not be stored between runs.
uint32_t NextComponentClass() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const char* Component::typeName() const { return DemangledName(typeid(*this).name()); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (gameObject_ && gameObject_->engine_) {
        EngineInternal::SetComponentEnabled(*gameObject_->engine_, *this, enabled);
    } else {
        // Without an engine no callback runs; the flag is simply kept until activation reads it.
        enabled_ = enabled;
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return EngineInternal::sequences(gameObject_->engine()).Start(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle& handle) {
    if (handle) EngineInternal::sequences(gameObject_->engine()).Stop(handle);
    handle = {};
}
void Component::StopAllSequences() { EngineInternal::sequences(gameObject_->engine()).StopAll(*this); }

void Component::Schedule(const MemberKey& key, std::function<void()> fn, float delay, float repeat, const char* name) {
    EngineInternal::scheduler(gameObject_->engine()).Schedule(*this, key, std::move(fn), delay, repeat, name);
}
// A null key stands for every scheduled call of this component, as CancelInvoke() without a member
// uses it.
void Component::CancelScheduled(const unsigned char* key) {
    EngineInternal::scheduler(gameObject_->engine()).Cancel(*this, key);
}
bool Component::IsScheduled(const unsigned char* key) const {
    return EngineInternal::scheduler(gameObject_->engine()).IsScheduled(*this, key);
}

}  // namespace engine
