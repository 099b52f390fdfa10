/*
 * Lends out ready-made copies in rotation and takes them back on a timer. Awake settles which pool
 * is the shared instance, and Start fills the clone list through GeneratePool. GenerateNext then
 * steps curIndex around that list and starts a Remit sequence for the copy it places. While the
 * list is empty, requests get null.
 */
#include "src/interaction/ObjectPooling.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace salon {

void ObjectPooling::Awake() {
    if (!instance) {
        instance = this;
        return;
    }
    if (instance.get() != this) {
        duplicate_ = true;
        engine::Log::Info("ObjectPooling: '" + gameObject().name() + "' is a second pool in the scene; removed");
        gameObject().engine().Destroy(&gameObject());
    }
}

void ObjectPooling::Start() {
    // A pool on its way out makes nothing.
    if (duplicate_) return;
    clone.clear();
    curIndex = 0;
    GeneratePool();
}

void ObjectPooling::GeneratePool() {
    if (poolCapacity > 0 && !OriginalTemplate) {
        engine::Log::Error("ObjectPooling on '" + gameObject().name() + "': no template to copy; the pool stays empty");
        return;
    }
    engine::Engine& e = gameObject().engine();
    for (int i = 0; i < poolCapacity; ++i) {
        engine::GameObject* copy = e.Instantiate(OriginalTemplate, engine::Vec3::zero(), engine::Quat::identity());
        // A failed copy takes no slot, so the list can be shorter than poolCapacity; GenerateNext
        // therefore wraps on the list's real size.
        if (!copy) continue;
        copy->transform().SetParent(&transform(), true);
        copy->SetActive(false);
        clone.emplace_back(&copy->transform());
    }
}

engine::GameObject* ObjectPooling::GenerateNext(const engine::Vec3& position, const engine::Quat& rotation,
                                                engine::Transform* parent, float timeToRemit) {
    const int count = static_cast<int>(clone.size());
    if (count == 0) return nullptr;
    // curIndex is a public field, so a value outside the list is brought back to 0 before it is
    // used as an index.
    if (curIndex < 0 || curIndex >= count) curIndex = 0;
    engine::Transform* copy = clone[static_cast<size_t>(curIndex)].get();
    // Advanced before the null check, so a dead slot costs one request and the next one moves on.
    // With three copies the index runs 0, 1, 2, 0.
    curIndex = (curIndex + 1) % count;
    if (!copy) {
        // A copy that went down with a parent it was lent to is gone for good.
        engine::Log::WarningOnce("ObjectPooling on '" + gameObject().name() +
                                 "': a pooled copy was destroyed while lent out; that slot places nothing");
        return nullptr;
    }
    copy->SetPositionAndRotation(position, rotation);
    copy->SetParent(parent, true);
    copy->gameObject().SetActive(true);
    StartSequence(Remit(copy, timeToRemit));
    return &copy->gameObject();
}

engine::Sequence ObjectPooling::Remit(engine::Ref<engine::Transform> copy, float timeToRemit) {
    co_await engine::Seconds(timeToRemit);
    // Looked up again after the wait, because the copy may have been destroyed along with its
    // borrowed parent in the meantime.
    if (engine::Transform* t = copy.get()) {
        t->gameObject().SetActive(false);
        t->SetParent(&transform(), true);
    }
}

}  // namespace salon
