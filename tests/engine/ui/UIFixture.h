#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

namespace engine {

// An engine with its services on an 800 x 600 screen, driven by fed touches.
struct UIFixture : ::testing::Test {
    Engine e;
    Services services = InstallServices(e, TestServiceSettings());
    UISystem& ui = *services.ui;
    UIFixture() { Screen::SetSize(800, 600); }
    ~UIFixture() override { Screen::SetSize(1280, 720); }

    void Step() { e.Step(1.0f / 60); }
    void Feed(int id, Vec2 p, bool lifted = false) {
        InputFrame f;
        f.fingers.push_back({id, p, lifted});
        Input::Feed(f);
        Step();
    }
    void Down(Vec2 p, int id = 0) { Feed(id, p); }
    void Up(Vec2 p, int id = 0) {
        Feed(id, p, true);
        Step();  // the ended touch goes away
    }
    void Tap(Vec2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }

    // A button with its own image at a screen-centred position.
    Button* MakeButton(Transform* parent, Vec2 pos, Vec2 size, int* clicks, const char* name = "Button") {
        Image* img = CreateImage(e, name, parent, size, pos);
        auto* b = img->gameObject().AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace engine
