#pragma once
// A press and a release on the same button, while it is interactable, clicks it.

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    EventList<> onClick;
    void OnPointerClick(const PointerEvent&) override;
    // Raises onClick when interactable (automation); true when it clicked.
    bool Press();
};

}  // namespace engine
