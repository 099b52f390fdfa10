#pragma once
// A screen-space overlay: everything below it draws over the scene, in
// sibling order (later on top). Canvases draw in sortingOrder, ties in the
// order they were created. Disabling the canvas hides it and its elements
// take no touches. A canvas below another one is part of it unless it
// overrides sorting, which lifts its subtree into its own sorting slot.

#include <cstdint>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Canvas; }
    Canvas();
    int sortingOrder = 0;
    bool overrideSorting = false;  // only for a canvas below another canvas

    // Canvas units to pixels: from an enabled CanvasScaler beside it, else 1.
    float scaleFactor() const;
    uint64_t creationIndex() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t serial_;
};

}  // namespace engine
