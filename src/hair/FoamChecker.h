#pragma once
// Counts the foamed shaving patches and lets the razor be taken from its
// rack once enough are covered.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace salon {

class FoamChecker : public engine::Component {
public:
    static inline engine::Ref<FoamChecker> foam;

    int FoamCount = 0;
    int threshold = 0;
    engine::Ref<engine::GameObject> razor;
    bool applied = false;

    void IncFoamCount();

    void Awake() override;
    void Start() override;

private:
    engine::Sequence ReleaseRazor();
};

}  // namespace salon
