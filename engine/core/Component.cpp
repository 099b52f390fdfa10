#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const char* Component::typeName() const { return DemangledName(typeid(*this).name()); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (gameObject_ && gameObject_->engine_) {
        gameObject_->engine_->SetComponentEnabled(*this, enabled);
    } else {
        enabled_ = enabled;
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return gameObject_->engine().sequences().Start(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle& handle) {
    if (handle) gameObject_->engine().sequences().Stop(handle);
    handle = {};
}
void Component::StopAllSequences() { gameObject_->engine().sequences().StopAll(*this); }

void Component::Schedule(const MemberKey& key, std::function<void()> fn, float delay, float repeat, const char* name) {
    gameObject_->engine().scheduler().Schedule(*this, key, std::move(fn), delay, repeat, name);
}
void Component::CancelScheduled(const unsigned char* key) { gameObject_->engine().scheduler().Cancel(*this, key); }
bool Component::IsScheduled(const unsigned char* key) const {
    return gameObject_->engine().scheduler().IsScheduled(*this, key);
}

}  // namespace engine
