#pragma once
// A fixed ring of pre-made effect objects (falling-hair bursts). Every copy
// is made at the pool's first frame; a request places the next copy of the
// ring and sends it back to the pool after a while, so nothing is created
// during play. When requests outrun the ring, the oldest copy still out is
// taken over and jumps to the new place.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace salon {

class ObjectPooling : public engine::Component {
public:
    engine::Template OriginalTemplate;
    int poolCapacity = 0;
    int curIndex = 0;
    std::vector<engine::Ref<engine::Transform>> clone;
    // The scene's pool.
    static inline engine::Ref<ObjectPooling> instance;

    void GeneratePool();
    // Places the next copy at a world pose under `parent` (null: the scene
    // root) and returns it to the pool after `timeToRemit` seconds of game
    // time. Returns the copy placed, or null when the pool has none.
    engine::GameObject* GenerateNext(const engine::Vec3& position, const engine::Quat& rotation,
                                     engine::Transform* parent, float timeToRemit);

    void Awake() override;
    void Start() override;

private:
    engine::Sequence Remit(engine::Ref<engine::Transform> copy, float timeToRemit);
    bool duplicate_ = false;
};

}  // namespace salon
