// A real window on an X server (run under xvfb-run): it opens, draws a frame
// that can be read back, and closes cleanly.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/services/Services.h"
#include "engine/storage/Png.h"

using namespace engine;

// Runs the whole cycle of opening, drawing, reading back and shutting down twice in one process,
// so anything the first engine leaves behind that stops a second window shows up in the second
// pass. Each pass installs the services on a fresh engine, places a camera four units in front of
// a blue cube and steps three frames. The checks then read the centre pixel of the last frame.
// Without DISPLAY the test is skipped.
TEST(BackendWindow, OpensDrawsAndCloses) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    for (int run = 0; run < 2; ++run) {  // a second window after the first closed
        Engine engine;
        ServiceSettings services;
        services.display.width = 256;
        services.display.height = 192;
        services.silent = true;
        Renderer& r = *InstallServices(engine, services).renderer;
        ASSERT_FALSE(r.isNull()) << r.fallbackReason();
        GameObject* cam = engine.CreateObject("cam");
        cam->transform().SetPosition({0, 0, -4});
        cam->AddComponent<Camera>()->backgroundColor = Color::black();
        GameObject* cube = engine.CreateObject("cube");
        cube->AddComponent<MeshFilter>()->SetSharedMesh(MakeCubeMesh());
        // Unlit shading keeps lights out of the result, so the exact channel values below can be
        // expected.
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Material>("blue", ShadingKind::Unlit, Color::blue()));
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
        EXPECT_EQ(Screen::width(), 256);
        RgbaImage img;
        ASSERT_TRUE(r.ReadLastFrame(img));
        ASSERT_EQ(img.width, 256);
        // Row 96, column 128 is the middle of a 256 by 192 image at four bytes a pixel: (96 * 256
        // + 128) * 4 = byte 98816.
        const uint8_t* centre = &img.rgba[(static_cast<size_t>(96) * 256 + 128) * 4];
        EXPECT_EQ(centre[2], 255);
        EXPECT_EQ(centre[0], 0);
        EXPECT_GE(r.stats().drawCalls, 1);
        engine.Shutdown();
    }
}
