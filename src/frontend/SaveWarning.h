#pragma once
// Tells the player, once a run, that progress is not being saved: the store
// could not be opened as a file, or it keeps refusing changes (another copy
// of the game holding it locked, a full disk). The log says why; the player
// needs to know that what they do now may be lost when they quit.

#include "engine/core/Component.h"

namespace salon {

class SaveWarning : public engine::Component {
public:
    static constexpr const char* kMessage = "Progress cannot be saved right now.";
    static constexpr float kDuration = 4.0f;

    void Update() override;

    // Lets the next run's check tell the player again.
    static void ResetForTests();

private:
    static inline bool told_ = false;
};

}  // namespace salon
