#pragma once
// Every text on screen keeps its glyphs inside its own box, and a box one
// line high holds its text on one line. Shared by the screens' layout tests.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace salon::test {

// Checks every non-empty text of the scene and returns how many it checked.
inline int ExpectTextsFitTheirBoxes(engine::Engine& engine) {
    int checked = 0;
    for (const auto& o : engine.objects()) {
        auto* t = o->GetComponent<engine::Text>();
        if (!t || t->text.empty()) continue;
        SCOPED_TRACE(o->name() + ": " + t->text);
        const engine::UIFrame f = o->GetComponent<engine::RectTransform>()->frame();
        const engine::Text::LayoutResult& l = t->Layout(f.rect, f.canvasScale);
        EXPECT_GT(l.lineCount, 0);
        const float slack = 3;  // a glyph's ink may overhang its advance a little
        for (const auto& q : l.quads) {
            EXPECT_GE(q.rect.x, f.rect.x - slack);
            EXPECT_LE(q.rect.x + q.rect.width, f.rect.x + f.rect.width + slack);
        }
        if (f.rect.height < 1.9f * static_cast<float>(l.fontSize)) EXPECT_EQ(l.lineCount, 1);
        ++checked;
    }
    return checked;
}

}  // namespace salon::test
