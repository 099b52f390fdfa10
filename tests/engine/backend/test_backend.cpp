// The GL renderer drawn offscreen (SDL's offscreen driver on Mesa): what a
// capture shows, where, and what the batching, mirror and quality settings do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/DesktopInput.h"
#include "engine/backend/GlScene.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MirrorScript.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SnapshotCamera.h"
#include "engine/services/Services.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Png.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TraceReader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 4:3 frame whose sides scale to whole pixels at the lower quality levels: 240 x 180 and 160 x
// 120.
constexpr int kW = 320, kH = 240;
const Color kBackground{0.0f, 0.0f, 0.5f, 1.0f};

struct Rgb {
    int r, g, b;
};

// Tests count y upward as the screen does, while image rows run from the top: y 35 in a 240 high
// image is row 204. There is no range check, so x and y must lie inside the image.
Rgb PixelAt(const RgbaImage& img, int x, int yFromBottom) {
    int row = img.height - 1 - yFromBottom;
    const uint8_t* p = &img.rgba[(static_cast<size_t>(row) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 6) {
    // Channels are compared one by one. The result converts to bool, so Near also serves as a
    // plain condition when counting pixels.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") expected ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// kBackground in bytes: 0.5 x 255 is 127.5, and the default tolerance covers the rounding.
const Rgb kBg{0, 0, 128};

// Gives a test a real offscreen renderer, a temporary data folder, one camera at z = -5 looking
// along +z, and a green interface quad at the bottom left. Tests add objects, draw with Frame, and
// judge pixels of the image or the renderer's counts.
class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/salon-backend-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(DataFolder::Init(dir_));
        // The level is static, so it is set here and again in TearDown; a test that lowers it
        // would otherwise change the next one.
        QualitySettings::SetQualityLevel(QualitySettings::kHigh);
        ServiceSettings services = TestServiceSettings();
        services.display.width = kW;
        services.display.height = kH;
        // With this left on, the null renderer would be installed and there would be no picture to
        // read.
        services.display.noRender = false;
        renderer = InstallServices(engine, services).renderer;
        ASSERT_FALSE(renderer->isNull()) << "no offscreen GL: " << renderer->fallbackReason();
        renderer->buildUi = [this](DrawList2D& list) {
            // Read whenever the list is built, so a test can hide the interface between two
            // frames.
            if (!uiVisible) return;
            list.UseTexture(nullptr);
            // Covers x and y from 10 up to 60, so (35, 35) is its middle and (9, 9) lies just
            // outside.
            list.AddQuad(Rect{10, 10, 50, 50}, Rect{0, 0, 1, 1}, Color::green());
        };
        GameObject* camObj = engine.CreateObject("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 0, -5});
        camera = camObj->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
    }
    void TearDown() override {
        // Shut down before the folder is removed, so nothing is still running that could write to
        // it.
        engine.Shutdown();
        QualitySettings::SetQualityLevel(QualitySettings::kHigh);
        // With an error code, a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Puts a cube in the scene and returns the engine's object, to be ended with engine.Destroy.
    // The cubes share one mesh, so cubes given the same material can be merged into one batch; a
    // test that has to tell cubes apart gives them separate materials.
    GameObject* AddCube(const Vec3& pos, MaterialPtr mat, float size = 1.0f) {
        GameObject* go = engine.CreateObject("cube");
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale({size, size, size});
        go->AddComponent<MeshFilter>()->SetSharedMesh(cubeMesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
        return go;
    }

    // Advances the engine by one step and reads back what it drew. The renderer's stats after a
    // call belong to that frame, so an extra call changes which frame a check sees.
    RgbaImage Frame() {
        engine.Step(1.0f / 60.0f);
        RgbaImage img;
        EXPECT_TRUE(renderer->ReadLastFrame(img));
        return img;
    }

    Engine engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    bool uiVisible = true;
    // Shared by the cubes; a test that edits a mesh uses one of its own.
    MeshPtr cubeMesh = MakeCubeMesh();
    std::string dir_;
};

TEST_F(Backend, CaptureShowsSceneAndInterfaceWhereDrawn) {
    AddCube({0, 0, 0}, std::make_shared<Material>("red", ShadingKind::Unlit, Color::red()));
    Trace::SetCapture(true);
    Trace::ClearCaptured();
    // Only a request: the file is written by the frame drawn in the next step, so it is read after
    // that.
    renderer->CaptureScreenshot("Level.png");
    engine.Step(1.0f / 60.0f);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(DataFolder::ReadAllBytes("Level.png", bytes));
    RgbaImage img;
    // Must succeed before the pixel checks, which index into the decoded image.
    ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.width, Screen::width());
    EXPECT_EQ(img.height, Screen::height());
    EXPECT_EQ(img.width, kW);
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 0, 0})) << "the cube fills the centre";
    EXPECT_TRUE(Near(PixelAt(img, 35, 35), {0, 255, 0})) << "the interface quad, from the bottom-left";
    EXPECT_TRUE(Near(PixelAt(img, kW - 5, kH - 5), kBg)) << "background elsewhere";
    // The mirror position of the quad's middle, which would be green if the rows were written in
    // the wrong order.
    EXPECT_TRUE(Near(PixelAt(img, 35, kH - 35), kBg)) << "the quad is not upside down";

    EXPECT_NE(salon::testing::TraceLines(Trace::captured()).First({{"kind", "screenshot"}, {"file", "Level.png"}}),
              nullptr);
    Trace::SetCapture(false);

    // A hidden interface is absent from the capture; the facade reaches the renderer.
    uiVisible = false;
    ScreenCapture::CaptureScreenshot("hidden.png");
    engine.Step(1.0f / 60.0f);
    RgbaImage hidden;
    ASSERT_TRUE(ReadPngFile(DataFolder::Resolve("hidden.png"), hidden));
    EXPECT_TRUE(Near(PixelAt(hidden, 35, 35), kBg));
    EXPECT_TRUE(Near(PixelAt(hidden, kW / 2, kH / 2), {255, 0, 0}));

    // An unsafe name is refused and nothing is written outside the folder.
    renderer->CaptureScreenshot("../escape.png");
    engine.Step(1.0f / 60.0f);
    // The name climbs one level from the data folder, so its parent is where a stray file would
    // land.
    EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / "escape.png"));
}

TEST_F(Backend, CaptureFollowsTheScreenSize) {
    AddCube({0, 0, 0}, std::make_shared<Material>("red", ShadingKind::Unlit, Color::red()));
    Screen::SetResolution(200, 100, false);
    // Draws one frame at the new size before a capture is asked for.
    engine.Step(1.0f / 60.0f);
    renderer->CaptureScreenshot("small.png");
    engine.Step(1.0f / 60.0f);
    RgbaImage img;
    ASSERT_TRUE(ReadPngFile(DataFolder::Resolve("small.png"), img));
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 100);
    EXPECT_TRUE(Near(PixelAt(img, 100, 50), {255, 0, 0}));
    // SaveLastFrame is given a full path, whereas CaptureScreenshot takes a name inside the data
    // folder.
    std::string out = dir_ + "/last.png";
    ASSERT_TRUE(renderer->SaveLastFrame(out));
    RgbaImage last;
    ASSERT_TRUE(ReadPngFile(out, last));
    EXPECT_EQ(last.width, 200);
}

TEST_F(Backend, LightingLayersViewportsAndTransparency) {
    // Lit: a light shining along +z lights the face turned to the camera fully.
    GameObject* sun = engine.CreateObject("sun");
    sun->transform().SetRotation(Quat::LookRotation({0, 0, 1}));
    sun->AddComponent<Light>()->intensity = 0.5f;
    auto grey = std::make_shared<Material>("grey", ShadingKind::Lit, Color{0.5f, 0.5f, 0.5f, 1});
    AddCube({0, 0, 0}, grey);
    // Ambient 0.35 + 0.5 light on 0.5 grey.
    int lit = static_cast<int>(std::lround(0.5f * (0.35f + 0.5f) * 255));
    RgbaImage img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {lit, lit, lit}, 8));

    // A transparent white quad half over it.
    auto glass = std::make_shared<Material>("glass", ShadingKind::Transparent, Color{1, 1, 1, 0.5f});
    GameObject* pane = engine.CreateObject("pane");
    // Between the camera and the cube, whose near face is at z = -0.5, so the pane is blended over
    // it.
    pane->transform().SetPosition({0, 0, -1});
    pane->AddComponent<MeshFilter>()->SetSharedMesh(MakeQuadMesh(10, 10));
    pane->AddComponent<MeshRenderer>()->SetSharedMaterial(glass);
    img = Frame();
    // Half white over the lit grey: (108 + 255) / 2 = 181.
    int mixed = (lit + 255) / 2;
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {mixed, mixed, mixed}, 8));
    // Out of the way again, as the checks below expect the grey cube unblended.
    pane->SetActive(false);

    // A layer outside the culling mask is not drawn.
    GameObject* hidden = AddCube({0, 0, -2}, std::make_shared<Material>("g", ShadingKind::Unlit, Color::green()));
    hidden->SetLayer(9);
    camera->cullingMask = ~(1u << 9);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {lit, lit, lit}, 8));
    // The reverse mask: layer 9 alone, so the grey cube disappears instead.
    camera->cullingMask = 1u << 9;
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {0, 255, 0}));

    // A second camera drawn later into the right half, keeping the colour.
    camera->cullingMask = ~0u;
    GameObject* o = engine.CreateObject("overlay cam");
    o->transform().SetPosition({0, 0, -5});
    auto* overlay = o->AddComponent<Camera>();
    // A higher depth is drawn later, which puts this camera over the first.
    overlay->depth = 1;
    // Clears depth but not colour, so the first picture stays wherever the overlay draws nothing.
    overlay->clearFlags = CameraClearFlags::Depth;
    // A share of the screen, so the overlay's own centre falls at three quarters of the width.
    overlay->rect = {0.5f, 0, 0.5f, 1};
    overlay->cullingMask = 1u << 9;
    // Now behind the grey cube and hidden from the first camera; green on the right can come only
    // from the overlay.
    hidden->transform().SetPosition({0, 0, 3});
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW * 3 / 4, kH / 2), {0, 255, 0})) << "the overlay's cube";
    EXPECT_TRUE(Near(PixelAt(img, kW / 8, kH - 3), kBg)) << "left half is the first camera's";
    EXPECT_TRUE(Near(PixelAt(img, kW - 3, kH - 3), kBg)) << "depth-only clear keeps the background";
    EXPECT_EQ(renderer->stats().cameras, 2);
}

// Checks the cost of many small meshes by the renderer's counts: how many draw calls one material
// needs, and which changes force merged geometry to be built again. Batch rebuilds are counted per
// frame, so the frames between the checks matter.
TEST_F(Backend, ManyMeshesShareFewDrawCallsAndRebuildOnlyOnChange) {
    auto hair = std::make_shared<Material>("hair", ShadingKind::Unlit, Color{1, 1, 0, 1});
    std::vector<GameObject*> pieces;
    GameObject* head = engine.CreateObject("head");
    for (int i = 0; i < 3000; ++i) {
        // A grid of 60 columns and 50 rows, 0.1 apart, with pieces 0.05 wide, so there are gaps
        // between them.
        GameObject* p = AddCube({(i % 60) * 0.1f - 3.0f, (i / 60) * 0.1f - 2.5f, 2.0f}, hair, 0.05f);
        p->transform().SetParent(&head->transform());
        pieces.push_back(p);
    }
    RgbaImage img = Frame();
    const RenderStats& st = renderer->stats();
    // Keyed by material and camera pointers; at() throws when the material was not drawn at all.
    int calls = st.perMaterialAndCamera.at({hair.get(), camera});
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 3) << "3000 pieces, one material";
    // The centre may fall in a gap of the grid, so a pixel close by may match instead.
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 255, 0}, 10) ||
                Near(PixelAt(img, kW / 2 + 2, kH / 2 + 2), {255, 255, 0}, 10));

    // Moving the parent moves every piece without re-merging geometry.
    head->transform().SetPosition({0, 0, 0.5f});
    Frame();
    EXPECT_EQ(renderer->stats().batchRebuilds, 0);
    // Hiding a piece re-merges only its batch.
    pieces[10]->SetActive(false);
    Frame();
    EXPECT_EQ(renderer->stats().batchRebuilds, 1);
    Frame();
    // Falls back to 0, which shows that the rebuild happened once and not in each later frame.
    EXPECT_EQ(renderer->stats().batchRebuilds, 0);
    // A colour change needs no rebuild and shows at once.
    hair->SetColor("_Color", Color::red());
    // The pieces share this material, so they are hidden to leave the big cube alone at the
    // centre.
    for (GameObject* p : pieces) p->SetActive(false);
    GameObject* big = AddCube({0, 0, 0}, hair);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 0, 0}));
    engine.Destroy(big);
    img = Frame();
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), kBg)) << "destroyed renderers leave the batches";
}

// Culling is seen from outside: a material with no draw call for this camera means its cube was
// skipped. The cube at x = 4 spans 3.5 to 4.5, so part of it lies inside the edge at 3.85 and it
// has to be kept.
TEST_F(Backend, WhatLiesWhollyOutsideAViewIsNotDrawn) {
    // The camera at z = -5 looks along z; at z = 0 its picture's right edge
    // is at x = 3.85, so the cube at x = 4 is partly in it.
    struct Case {
        const char* name;
        Vec3 position;
        bool drawn;
    };
    const Case cases[] = {{"ahead", {0, 0, 0}, true},
                          {"across the right edge", {4, 0, 0}, true},
                          {"behind", {0, 0, -8}, false},
                          {"off to the side", {30, 0, 0}, false},
                          {"past the far plane", {0, 0, 2000}, false}};
    // One material per cube, since the draw counts are kept by material and a shared one could not
    // say which cube was drawn. The order matches the cases.
    std::vector<MaterialPtr> mats;
    for (const Case& c : cases) {
        mats.push_back(std::make_shared<Material>(c.name, ShadingKind::Unlit, Color::red()));
        AddCube(c.position, mats.back());
    }
    // A material with no entry in the counts was not drawn, so a failed lookup means false and not
    // an error. It reads the stats of the latest frame.
    auto drawn = [&](const MaterialPtr& m) {
        const auto& calls = renderer->stats().perMaterialAndCamera;
        auto it = calls.find({m.get(), camera});
        return it != calls.end() && it->second > 0;
    };
    RgbaImage img = Frame();
    for (size_t i = 0; i < mats.size(); ++i) EXPECT_EQ(drawn(mats[i]), cases[i].drawn) << cases[i].name;
    // The last three cases; the cube that is partly inside must not be counted.
    EXPECT_EQ(renderer->stats().culled, 3);
    EXPECT_TRUE(Near(PixelAt(img, kW - 2, kH / 2), {255, 0, 0})) << "the cube across the edge shows";

    // Turned round, the camera draws what was behind it and nothing ahead.
    camera->transform().SetForward({0, 0, -1});
    Frame();
    // Index 2 is the cube behind the camera, index 0 the one ahead.
    EXPECT_TRUE(drawn(mats[2]));
    EXPECT_FALSE(drawn(mats[0]));
}

TEST_F(Backend, TexturesUploadAgainWhenChanged) {
    auto tex = std::make_shared<Texture>(2, 2, Color::white());
    auto mat = std::make_shared<Material>("tex", ShadingKind::Unlit, Color::white());
    mat->mainTexture = tex;
    AddCube({0, 0, 0}, mat);
    // Draws once with the white pixels, so the texture is already uploaded when they change.
    RgbaImage img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 255, 255}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, Color{1, 0, 1, 1});
    // Tells the renderer that the pixels differ from its uploaded copy; the new colour is expected
    // after this call.
    tex->MarkChanged();
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 0, 255}));
}

TEST_F(Backend, MeshesAndTexturesReplacedEveryFrameLeaveNoGlObjectsBehind) {
    // What a cut does over a level: a piece's mesh is swapped for a new one,
    // a painted texture is made again, pieces come and go. The GL copies of
    // what was dropped must go with it.
    auto mat = std::make_shared<Material>("cut", ShadingKind::Unlit, Color::white());
    auto other = std::make_shared<Material>("mirror", ShadingKind::Unlit, Color::white());
    GameObject* swapped = AddCube({-1, 0, 0}, mat);
    GameObject* mirror = AddCube({1, 0, 0}, other);
    mirror->AddComponent<MirrorScript>();
    // Counts of live GL objects after the latest frame, in the order of the names used below.
    auto live = [&] {
        const RenderStats& st = renderer->stats();
        return std::vector<long>{st.glBuffers, st.glTextures, st.glVertexArrays};
    };
    // One round of replacement: new meshes for two objects, a new texture, and a small cube that
    // lives for one frame. Varying sizes, 0.50 to 0.56 for the mesh and 8 to 10 for the texture
    // width, keep the new objects from being the same as those they replace.
    auto round = [&](int i) {
        swapped->GetComponent<MeshFilter>()->SetMesh(MakeCubeMesh(Vec3::one() * (0.5f + 0.01f * (i % 7))));
        mirror->GetComponent<MeshFilter>()->SetSharedMesh(MakeCubeMesh());
        other->mainTexture = std::make_shared<Texture>(8 + i % 3, 8, Color::white());
        // Uses the swapped piece's material, so its coming and going also changes that material's
        // batch.
        GameObject* tip = AddCube({0, 0.5f, 0}, mat, 0.1f);
        Frame();
        engine.Destroy(tip);
    };
    // Warms up first, so buffers that are made once and kept do not count as growth.
    for (int i = 0; i < 60; ++i) round(i);
    const std::vector<long> settled = live();
    ASSERT_GT(settled[0], 0) << "the counts come from the GL entry points";
    for (int i = 0; i < 150; ++i) round(i);
    const std::vector<long> after = live();
    const char* names[] = {"buffers", "textures", "vertex arrays"};
    // Two spare objects are allowed; losing one in each of the 150 rounds would go far beyond
    // that.
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_LE(after[k], settled[k] + 2) << names[k] << " keep growing as meshes are replaced";
}

TEST_F(Backend, MirrorShowsWhatIsBehindTheCameraUnlessQualityIsLow) {
    // The mirror faces the camera; a green cube sits behind the camera, out of its view.
    GameObject* m = engine.CreateObject("mirror");
    m->transform().SetPosition({0, 0, 2});
    m->AddComponent<MeshFilter>()->SetSharedMesh(MakeQuadMesh(8, 8));
    m->AddComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>("glass", ShadingKind::Unlit, Color::white()));
    auto* mirror = m->AddComponent<MirrorScript>();
    // Small for speed; the reflection is coarse, so its pixels are compared with a wider
    // tolerance.
    mirror->TextureSize = 128;
    // The camera is at z = -5 looking the other way, so green at the centre can come only through
    // the mirror.
    AddCube({0, 0, -9}, std::make_shared<Material>("g", ShadingKind::Unlit, Color::green()), 2.0f);
    RgbaImage img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {0, 255, 0}, 12)) << "the reflected cube";
    EXPECT_TRUE(Near(PixelAt(img, 5, kH / 2), kBg, 12)) << "the reflected background";

    // Mirrors are not drawn at this level, so the plain white material shows in place of green.
    QualitySettings::SetQualityLevel(QualitySettings::kLow);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 255, 255})) << "low quality: the quad's own material";
}

// Below High the cameras draw fewer pixels, stretched over the frame: a
// cube's edge goes soft while the interface on top stays sharp, and the
// frame keeps the screen's size.
TEST_F(Backend, LowerQualityDrawsTheSceneAtLowerResolutionUnderASharpInterface) {
    AddCube({0, 0, 0}, std::make_shared<Material>("red", ShadingKind::Unlit, Color::red()));
    struct Case {
        // The size the cameras draw at: 240 x 180 is three quarters of the frame on each side, 160
        // x 120 is half.
        int level, sceneWidth, sceneHeight;
    };
    // Set by the High case, which therefore has to come first in the list.
    int softHigh = 0;
    for (const Case& c : {Case{QualitySettings::kHigh, kW, kH}, Case{QualitySettings::kMedium, 240, 180},
                          Case{QualitySettings::kLow, 160, 120}}) {
        SCOPED_TRACE(QualitySettings::names()[static_cast<size_t>(c.level)]);
        QualitySettings::SetQualityLevel(c.level);
        RgbaImage img = Frame();
        EXPECT_EQ(renderer->stats().sceneWidth, c.sceneWidth);
        EXPECT_EQ(renderer->stats().sceneHeight, c.sceneHeight);
        // The frame keeps its full size, so the pixel positions below hold at all three levels.
        ASSERT_EQ(img.width, kW);
        ASSERT_EQ(img.height, kH);
        EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), {255, 0, 0}));
        EXPECT_TRUE(Near(PixelAt(img, kW - 5, kH - 5), kBg));
        // The interface quad's inside and its edge are exact at every level.
        EXPECT_TRUE(Near(PixelAt(img, 35, 35), {0, 255, 0}, 0));
        EXPECT_TRUE(Near(PixelAt(img, 10, 10), {0, 255, 0}, 0));
        EXPECT_TRUE(Near(PixelAt(img, 9, 9), kBg, 0));
        // Pixels along the row through the cube that are neither red nor
        // background: the stretched edge's blend.
        int soft = 0;
        for (int x = 0; x < kW; ++x) {
            const Rgb p = PixelAt(img, x, kH / 2);
            // Counted as blended when it is close to neither of the two pure colours.
            if (!Near(p, {255, 0, 0}, 8) && !Near(p, kBg, 8)) ++soft;
        }
        if (c.level == QualitySettings::kHigh) softHigh = soft;
        else EXPECT_GT(soft, softHigh) << "the scene is stretched, so its edges blend";
    }
}

// One still particle at the origin, in the middle of the view, makes the result independent of
// chance and timing.
TEST_F(Backend, ParticlesDrawUnlessQualityIsLow) {
    GameObject* fx = engine.CreateObject("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->Stop(true);
    // No automatic emission, so the single particle comes from Emit below.
    ps->emissionRate = 0;
    // Without speed it stays at the centre, where the pixel is read.
    ps->startSpeed = 0;
    ps->startSize = 3;
    // A fading particle would let the background through and lower the brightness.
    ps->fadeOut = false;
    ps->material = std::make_shared<Material>("spark", ShadingKind::Transparent, Color::white());
    ps->Play();
    ps->Emit(1);
    RgbaImage img = Frame();
    Rgb c = PixelAt(img, kW / 2, kH / 2);
    // The background has no red or green, so high values in both mean the white particle was
    // drawn.
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 200);
    QualitySettings::SetQualityLevel(QualitySettings::kLow);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), kBg));
}

// A snapshot camera draws its subjects, and only them, into its texture
// once when asked: a renderer switched off in the scene shows in the
// picture, a cube of the scene in front of it does not. The texture then
// keeps the picture frame after frame until its own pixels change, and
// pictures of textures that are dropped leave no GL objects behind.
TEST_F(Backend, SnapshotDrawsItsSubjectsIntoItsTextureOnce) {
    // Yellow, painted only when its pixels are first read.
    struct Yellow final : Texture::Source {
        void Paint(std::vector<uint8_t>& rgba, int, int) const override {
            // Sets red, green and alpha of each four byte pixel and leaves blue alone, which gives
            // yellow on a zeroed buffer.
            for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 3] = 255;
        }
    };
    auto tex = std::make_shared<Texture>(16, 16, Color{1, 1, 0, 1});
    // Captures the variable and not the texture, so assigning a new texture to tex later changes
    // what the quad shows.
    renderer->buildUi = [&tex](DrawList2D& list) {
        list.UseTexture(tex);
        list.AddQuad(Rect{200, 100, 80, 80}, Rect{0, 0, 1, 1}, Color::white());
    };
    // Ten units to the side, outside the main camera's view, so it can reach the screen only
    // through the texture.
    GameObject* subject = AddCube({10, 0, 0}, std::make_shared<Material>("r", ShadingKind::Unlit, Color::red()));
    // Off in the scene; the snapshot has to draw it because it is listed as a subject.
    subject->GetComponent<MeshRenderer>()->SetEnabled(false);
    // Between the eye and the subject, and not listed: green in the picture would mean the whole
    // scene was drawn.
    AddCube({10, 0, -2}, std::make_shared<Material>("g", ShadingKind::Unlit, Color::green()), 0.5f);
    GameObject* eye = engine.CreateObject("eye");
    eye->transform().SetPosition({10, 0, -5});
    auto* shot = eye->AddComponent<SnapshotCamera>();
    shot->backgroundColor = Color{1, 0, 1, 1};
    shot->subjects.emplace_back(subject->GetComponent<MeshRenderer>());
    shot->targetTexture = tex;

    // Rgb serves as a pair here, r for x and g for y. The quad covers 200 to 280 by 100 to 180, so
    // these are its middle and a point two pixels inside its corner.
    const Rgb middle{240, 140}, corner{202, 102};  // x, y on the screen
    RgbaImage img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, middle.r, middle.g), {255, 255, 0})) << "its own pixels before a picture";
    // Asks for one picture; it is drawn during the next frame, after which pending is false.
    shot->Render();
    img = Frame();
    EXPECT_FALSE(shot->pending());
    EXPECT_TRUE(Near(PixelAt(img, middle.r, middle.g), {255, 0, 0}, 12)) << "the subject, not the cube before it";
    EXPECT_TRUE(Near(PixelAt(img, corner.r, corner.g), {255, 0, 255}, 12)) << "the picture's background";
    EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), kBg)) << "the scene's own view is untouched";
    // Moves the subject without asking again, so a picture drawn anew would no longer have it in
    // the middle.
    subject->transform().SetPosition({10, 5, 0});
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, middle.r, middle.g), {255, 0, 0}, 12)) << "drawn once, then kept";
    // Gives the texture's own pixels precedence over the picture until another one is asked for.
    tex->MarkChanged();
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, middle.r, middle.g), {255, 255, 0})) << "changed pixels show again";

    // A texture painted when first read is never painted when a picture
    // is drawn into it before anything reads it.
    subject->transform().SetPosition({10, 0, 0});
    tex = std::make_shared<Texture>();
    // Hands over a painter in place of pixels; it runs when the pixels are first read.
    tex->Defer(16, 16, std::make_shared<Yellow>());
    shot->targetTexture = tex;
    shot->Render();
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, middle.r, middle.g), {255, 0, 0}, 12));
    // The picture replaces the pixels altogether, so painting them would be wasted work.
    EXPECT_FALSE(tex->painted());

    auto live = [&] { return renderer->stats().glTextures + renderer->stats().glBuffers; };
    const auto round = [&] {
        // Assigning drops the previous texture once the camera's reference below moves to the new
        // one.
        tex = std::make_shared<Texture>(32, 32, Color{1, 1, 0, 1});
        shot->targetTexture = tex;
        shot->Render();
        Frame();
    };
    for (int i = 0; i < 5; ++i) round();
    const long settled = live();
    for (int i = 0; i < 40; ++i) round();
    // One spare object is allowed, while a single leak per round would add 40.
    EXPECT_LE(live(), settled + 1) << "every dropped picture's texture and buffers are freed";
    // The picture must still be right after the churn, so freeing has not taken something in use.
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, middle.r, middle.g), {255, 0, 0}, 12));
}

// A strip drawn as hair: u across (its integer part the strand's number), v
// from root to tip, a colour alpha of 0 for fibres with gaps and soft
// edges, 1 for solid. It stands in the camera's view, root at the top.
MeshPtr StrandStrip(float alpha) {
    auto m = std::make_shared<Mesh>();
    constexpr int kSegments = 12;
    // Thirteen rows of two vertices; twelve segments need one more row than their number.
    for (int k = 0; k <= kSegments; ++k) {
        const float v = static_cast<float>(k) / kSegments;
        for (float x : {-0.5f, 0.5f}) {
            // One unit wide and three long, from y = 1.5 at the root to -1.5 at the tip.
            m->vertices.push_back({x, 1.5f - 3.0f * v, 0});
            // Runs from 7 to 8 across, so the interior has 7 as its integer part and the fraction
            // gives the place across the strand.
            m->uv.push_back({x < 0 ? 7.0f : 8.0f, v});
            m->colors.push_back({1, 1, 1, alpha});
        }
    }
    for (uint32_t k = 0; k < kSegments; ++k) {
        // Row k holds vertices a and a + 1, the next row a + 2 and a + 3; the first segment
        // becomes triangles 0, 2, 3 and 0, 3, 1.
        const uint32_t a = 2 * k;
        m->subMeshes[0].insert(m->subMeshes[0].end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    // Needs the triangles, so it comes after them; the lit materials use the normals.
    m->RecalculateNormals();
    return m;
}

struct StripPixels {
    double covered = 0;  // share of the pixels drawn (not background)
    double mean = 0;     // mean brightness (0..255) of those drawn
    // Brightest drawn pixel, on the same 0..255 scale as the mean.
    int peak = 0;
};

// The strip's pixels between two shares of its width and of its length.
StripPixels Measure(const RgbaImage& img, const Camera& cam, float u0, float u1, float v0, float v1) {
    // Projects two opposite corners of the wanted part, using the layout of StrandStrip: u from
    // the left edge at -0.5, v downward from 1.5. The strip must stand at the origin, since its
    // own transform is not applied here.
    const Vec3 a = cam.WorldToScreenPoint({-0.5f + u0, 1.5f - 3.0f * v0, 0});
    const Vec3 b = cam.WorldToScreenPoint({-0.5f + u1, 1.5f - 3.0f * v1, 0});
    StripPixels out;
    long n = 0, drawn = 0;
    double sum = 0;
    // Screen y falls as v grows, hence min and max; the bounds leave out pixels on the border of
    // the area.
    for (int y = static_cast<int>(std::min(a.y, b.y)) + 1; y < static_cast<int>(std::max(a.y, b.y)); ++y)
        for (int x = static_cast<int>(std::min(a.x, b.x)) + 1; x < static_cast<int>(std::max(a.x, b.x)); ++x) {
            const Rgb p = PixelAt(img, x, y);
            ++n;
            // A tight tolerance, so that faint blended fibres still count as drawn.
            if (Near(p, kBg, 2)) continue;
            ++drawn;
            const int lum = (p.r + p.g + p.b) / 3;
            sum += lum;
            out.peak = std::max(out.peak, lum);
        }
    // An area too small to hold a pixel gives 0 and not a division by zero.
    out.covered = n ? static_cast<double>(drawn) / static_cast<double>(n) : 0;
    out.mean = drawn ? sum / static_cast<double>(drawn) : 0;
    return out;
}

TEST_F(Backend, StrandsShowFibresSoftEdgesAndTipsAndAreLitAlongTheirGrainFromEitherSide) {
    GameObject* sun = engine.CreateObject("sun");
    sun->AddComponent<Light>();
    GameObject* strip = engine.CreateObject("strip");
    auto* filter = strip->AddComponent<MeshFilter>();
    auto hair = std::make_shared<Material>("hair", ShadingKind::Strands, Color{0.3f, 0.3f, 0.3f, 1});
    // Needed for the last check, which looks at the strip from behind.
    hair->doubleSided = true;
    // Hides the fixture's member of the same name in this test; Frame still uses the member.
    auto* renderer = strip->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(hair);
    // Takes the direction in which the light travels, not the place it comes from: +z shines away
    // from the camera onto the strip's front.
    const auto light_from = [&](const Vec3& travel) { sun->transform().SetRotation(Quat::LookRotation(travel)); };

    // Fibres and soft edges: gaps in the strip, more of them toward its
    // edges and its tip; a solid strip covers all of itself.
    light_from({0, 0, 1});
    filter->SetSharedMesh(StrandStrip(1.0f));
    RgbaImage img = Frame();
    // The solid strip shows that the measured area fits the mesh, so gaps found later belong to
    // the fibres.
    EXPECT_GT(Measure(img, *camera, 0.05f, 0.95f, 0.1f, 0.9f).covered, 0.98);
    filter->SetSharedMesh(StrandStrip(0.0f));
    img = Frame();
    // Stays clear of the edges and the tip, which thin out by design and are measured apart.
    const StripPixels middle = Measure(img, *camera, 0.2f, 0.8f, 0.1f, 0.6f);
    const StripPixels edges = Measure(img, *camera, 0.0f, 0.08f, 0.1f, 0.6f);
    const StripPixels tip = Measure(img, *camera, 0.1f, 0.9f, 0.9f, 1.0f);
    EXPECT_GT(middle.covered, 0.45);
    // An upper bound as well, because a strip with no gaps has no fibres to show.
    EXPECT_LT(middle.covered, 0.97);
    EXPECT_LT(edges.covered, middle.covered * 0.8);
    EXPECT_LT(tip.covered, middle.covered * 0.8);

    // A highlight where the grain is square to the half vector, brighter
    // than a plain lit surface of the same colour can be.
    const int strandPeak = middle.peak;
    renderer->SetSharedMaterial(std::make_shared<Material>("plain", ShadingKind::Lit, hair->color));
    filter->SetSharedMesh(StrandStrip(1.0f));
    // Measured on the solid strip, so the plain surface gets its full brightness without gaps or
    // blending.
    const int plainPeak = Measure(Frame(), *camera, 0.2f, 0.8f, 0.1f, 0.6f).peak;
    EXPECT_GT(strandPeak, plainPeak * 1.4) << "plain " << plainPeak;
    renderer->SetSharedMaterial(hair);
    filter->SetSharedMesh(StrandStrip(0.0f));

    // Light across the grain lights the strand; light along it hardly does.
    light_from({1, 0, 0.2f});
    const double across = Measure(Frame(), *camera, 0.2f, 0.8f, 0.1f, 0.6f).mean;
    light_from({0, -1, 0.2f});
    const double along = Measure(Frame(), *camera, 0.2f, 0.8f, 0.1f, 0.6f).mean;
    EXPECT_GT(across, along * 1.3) << "along " << along;

    // Turned round, the strip's back is lit as its front was.
    light_from({0.3f, -0.4f, 1});
    // An oblique light, so that equal brightness on both sides is not just the result of a
    // symmetric setup.
    const double front = Measure(Frame(), *camera, 0.2f, 0.8f, 0.1f, 0.6f).mean;
    // The strip is centred on the axis it turns about, so it covers the same pixels and can be
    // measured in the same area.
    strip->transform().SetRotation(Quat::Euler(0, 180, 0));
    const double back = Measure(Frame(), *camera, 0.2f, 0.8f, 0.1f, 0.6f).mean;
    EXPECT_NEAR(back, front, front * 0.1);
}

TEST_F(Backend, AFrameOfRecordsDrawsWithNoSceneBehindIt) {
    // A frame made by hand: one quad filling the view through an identity
    // camera. Its GPU copy is made again only when the mesh's version moves.
    GlScene scene;
    std::string error;
    ASSERT_TRUE(scene.Init(error)) << error;
    // Spans -1 to 1 on both sides, which is the full view when the camera matrices are identity.
    MeshPtr quad = MakeQuadMesh(2, 2);
    // One colour per vertex; the list has to match the vertices in length.
    quad->colors.assign(quad->vertices.size(), Color::red());
    auto paint = std::make_shared<Material>("paint", ShadingKind::Unlit, Color::white());
    // Drawn from both sides, so the quad's winding does not matter under the identity camera.
    paint->doubleSided = true;
    RenderFrame frame;
    MeshDraw& d = frame.meshes.emplace_back();
    d.id = 1;
    // The record points at the mesh, its shared pointer and the material without owning them, so
    // quad and paint must outlive the drawing.
    d.mesh = quad.get();
    d.sharedMesh = &quad;
    d.meshVersion = quad->version();
    d.materials = &paint;
    d.materialCount = 1;
    // The matrices keep their defaults, and this record names no scene camera.
    CameraDraw& c = frame.cameras.emplace_back();
    c.width = kW;
    c.height = kH;
    c.background = kBackground;

    struct Step {
        const char* what;
        Color colour;
        bool markChanged;
        Rgb expect;
        int rebuilds;
    };
    // The order matters: each step starts from the GPU copy that the one before left behind.
    const Step steps[] = {
        {"first frame merges the quad", Color::red(), false, {255, 0, 0}, 1},
        {"an unchanged version uploads nothing", Color::green(), false, {255, 0, 0}, 0},
        {"a new version uploads again", Color::green(), true, {0, 255, 0}, 1},
    };
    for (const Step& st : steps) {
        quad->colors.assign(quad->vertices.size(), st.colour);
        // Skipped in the second step, where the vertices are already green but the old red copy
        // must still be drawn.
        if (st.markChanged) quad->MarkChanged();
        // The renderer compares the version in the record, so it has to be copied again after the
        // mesh is marked.
        frame.meshes[0].meshVersion = quad->version();
        // Fresh for each draw, so the rebuild count belongs to this step alone.
        RenderStats stats;
        scene.DrawFrame(frame, kW, kH, stats);
        RgbaImage img;
        ASSERT_TRUE(scene.ReadFrame(img)) << st.what;
        EXPECT_TRUE(Near(PixelAt(img, kW / 2, kH / 2), st.expect)) << st.what;
        EXPECT_EQ(stats.batchRebuilds, st.rebuilds) << st.what;
        // A null camera is the key for a record that was not made from a scene camera.
        EXPECT_EQ(stats.perMaterialAndCamera.at({paint.get(), nullptr}), 1) << st.what;
    }
    // Frees the GL objects while the context still exists; TearDown shuts the engine down after
    // this.
    scene.Release();
}

// Checks the renderer used when drawing is off: the game steps as usual, the interface callback is
// not called, captures leave no file, and the log mentions it at most once per message.
TEST(NullRenderer, RunsTheGameAndWritesNothing) {
    char tmpl[] = "/tmp/salon-null-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_TRUE(DataFolder::Init(tmpl));
    // Outside the inner block, so it also catches what is logged while the engine is destroyed.
    salon::testing::LogCapture log;
    {
        Engine engine;
        Renderer& r = *InstallServices(engine, TestServiceSettings()).renderer;
        EXPECT_TRUE(r.isNull());
        // Fails from inside the callback, so a single call is enough to fail the test.
        r.buildUi = [](DrawList2D&) { FAIL() << "nothing is built when nothing draws"; };
        engine.CreateObject("cam")->AddComponent<Camera>();
        // Asks for a capture twice, so a message repeated per request would show in the count
        // below.
        for (int i = 0; i < 2; ++i) {
            r.CaptureScreenshot("Level.png");
            engine.Step(0.02f);
        }
        EXPECT_FALSE(DataFolder::Exists("Level.png"));
        EXPECT_FALSE(r.SaveLastFrame(std::string(tmpl) + "/x.png"));
        EXPECT_EQ(Renderer::Of(engine), &r);
    }
    EXPECT_EQ(log.Count("drawing nothing"), 1) << log.Dump();
    EXPECT_LE(log.Count("screen captures are skipped"), 1) << log.Dump();
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

// ---------------------------------------------------------- desktop input

const InputFrame::Finger* FindFinger(const InputFrame& f, int id) {
    for (const auto& finger : f.fingers)
        if (finger.id == id) return &finger;
    return nullptr;
}

// The fallback lies outside the values tested, so a missing axis fails the check and does not pass
// as a centred 0.
float Axis(const InputFrame& f, const char* name) {
    for (const auto& [n, v] : f.axes)
        if (n == name) return v;
    return -99;
}

// A frame collects the events since the last TakeFrame. A release is reported as lifted in one
// frame and the finger is gone in the next.
TEST(DesktopInputTest, LeftButtonIsOneFingerAndQuickClicksLiftNextFrame) {
    DesktopInput in;
    in.MouseButton(DesktopInput::Button::Left, true, {100, 50});
    in.MouseMove({110, 60});
    InputFrame f = in.TakeFrame();
    ASSERT_EQ(f.fingers.size(), 1u);
    // The latest position counts, not the one where the button went down.
    EXPECT_EQ(f.fingers[0].position, (Vec2{110, 60}));
    EXPECT_FALSE(f.fingers[0].lifted);
    in.MouseButton(DesktopInput::Button::Left, false, {120, 60});
    f = in.TakeFrame();
    ASSERT_EQ(f.fingers.size(), 1u);
    EXPECT_TRUE(f.fingers[0].lifted);
    EXPECT_TRUE(in.TakeFrame().fingers.empty());

    // Down and up inside one frame: down now, lifted on the next frame.
    in.MouseButton(DesktopInput::Button::Left, true, {5, 5});
    in.MouseButton(DesktopInput::Button::Left, false, {5, 5});
    f = in.TakeFrame();
    // The lift is held back for one frame, since a press and release reported together would hide
    // the press from the game.
    ASSERT_EQ(f.fingers.size(), 1u);
    EXPECT_FALSE(f.fingers[0].lifted);
    f = in.TakeFrame();
    ASSERT_EQ(f.fingers.size(), 1u);
    EXPECT_TRUE(f.fingers[0].lifted);
}

// Two ways to make a two finger pinch with a mouse: dragging with a modifier held, and turning the
// wheel. In both the fingers stay symmetric about a centre, so the pinch changes scale without
// moving.
TEST(DesktopInputTest, ModifierDragAndWheelPinchSymmetrically) {
    // One Ctrl and one Shift key, from different sides of the keyboard, have to work alike.
    for (int key : {static_cast<int>(kKeyLeftCtrl), static_cast<int>(kKeyRightShift)}) {
        DesktopInput in;
        in.Key(key, true);
        in.MouseButton(DesktopInput::Button::Left, true, {200, 200});
        // The frame taken on the press gives the starting gap, so it must come before the move.
        InputFrame f = in.TakeFrame();
        ASSERT_EQ(f.fingers.size(), 2u);
        float startGap = Vec2::Distance(f.fingers[0].position, f.fingers[1].position);
        in.MouseMove({230, 200});
        f = in.TakeFrame();
        const auto* a = FindFinger(f, 0);
        const auto* b = FindFinger(f, 1);
        ASSERT_TRUE(a && b);
        // One finger follows the mouse while the other mirrors it, which leaves the midpoint at
        // the press.
        EXPECT_EQ((a->position + b->position) * 0.5f, (Vec2{200, 200})) << "symmetric about the press";
        EXPECT_GT(Vec2::Distance(a->position, b->position), startGap);
        in.MouseButton(DesktopInput::Button::Left, false, {230, 200});
        f = in.TakeFrame();
        ASSERT_EQ(f.fingers.size(), 2u);
        // One button release has to lift both, or the second finger would stay down.
        EXPECT_TRUE(f.fingers[0].lifted && f.fingers[1].lifted);
    }

    DesktopInput in;
    in.MouseMove({50, 60});
    in.Wheel(2);
    InputFrame f = in.TakeFrame();
    // The wheel is passed on as scroll too, next to the pinch it causes.
    EXPECT_EQ(f.scroll, 2.0f);
    ASSERT_EQ(f.fingers.size(), 2u);
    float gap0 = Vec2::Distance(f.fingers[0].position, f.fingers[1].position);
    // No new event: the pinch plays out by itself over three frames, which are down, spread and
    // lifted.
    f = in.TakeFrame();
    ASSERT_EQ(f.fingers.size(), 2u);
    EXPECT_GT(Vec2::Distance(f.fingers[0].position, f.fingers[1].position), gap0) << "wheel up spreads";
    EXPECT_EQ((f.fingers[0].position + f.fingers[1].position) * 0.5f, (Vec2{50, 60}));
    f = in.TakeFrame();
    ASSERT_EQ(f.fingers.size(), 2u);
    EXPECT_TRUE(f.fingers[0].lifted);
    EXPECT_TRUE(in.TakeFrame().fingers.empty());
}

// Separates what lasts from what belongs to one frame: held keys go on driving the axes, while
// text, a new size and mouse movement are cleared when the frame is taken.
TEST(DesktopInputTest, KeysAxesTextResizeAndQuit) {
    DesktopInput in;
    in.Key('w', true);
    in.Key(kKeyLeft, true);
    in.Text("hé");
    in.Resize(640, 480);
    InputFrame f = in.TakeFrame();
    EXPECT_EQ(Axis(f, "Vertical"), 1.0f);
    EXPECT_EQ(Axis(f, "Horizontal"), -1.0f);
    EXPECT_EQ(f.text, "hé");
    EXPECT_EQ(f.screenWidth, 640);
    EXPECT_EQ(f.keysHeld.size(), 2u);
    f = in.TakeFrame();
    EXPECT_TRUE(f.text.empty()) << "text is per frame";
    // 0 means the size did not change in this frame.
    EXPECT_EQ(f.screenWidth, 0);
    EXPECT_EQ(Axis(f, "Vertical"), 1.0f) << "held keys keep driving";
    in.Key('s', true);
    in.Key('d', true);
    // W and S are now both held, as are left and D, and opposite keys add up to 0.
    f = in.TakeFrame();
    EXPECT_EQ(Axis(f, "Vertical"), 0.0f);
    EXPECT_EQ(Axis(f, "Horizontal"), 0.0f);
    // While a field is edited the same keys type instead of walking.
    in.Key('s', false);
    in.Key('d', false);
    // A static flag that TakeFrame consults, so it must be on during the call and off again before
    // other frames are taken.
    Input::SetTextEditing(true, {0, 0, 100, 30});
    in.Text("w");
    f = in.TakeFrame();
    Input::SetTextEditing(false);
    EXPECT_EQ(Axis(f, "Vertical"), 0.0f);
    EXPECT_EQ(Axis(f, "Horizontal"), 0.0f);
    EXPECT_EQ(f.text, "w");
    EXPECT_EQ(f.keysHeld.size(), 2u) << "the keys are still there for the field's caret";
    // W was held throughout, so walking goes on without a new press once editing ends.
    EXPECT_EQ(Axis(in.TakeFrame(), "Vertical"), 1.0f);

    in.MouseButton(DesktopInput::Button::Right, true, {10, 10});
    // From (10, 10) this is a move of (30, -10), and a tenth per pixel gives 3 and -1.
    in.MouseMove({40, 0});
    f = in.TakeFrame();
    EXPECT_FLOAT_EQ(Axis(f, "Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Axis(f, "Mouse Y"), -1.0f);
    // Carries the same value as Mouse X.
    EXPECT_FLOAT_EQ(Axis(f, "TouchPad1"), 3.0f);
    EXPECT_TRUE(f.fingers.empty()) << "the right button is no finger";
    f = in.TakeFrame();
    // Movement is used up by the frame that reports it, even with the button still down.
    EXPECT_EQ(Axis(f, "Mouse X"), 0.0f);

    // W and left are still held from the start of the test and are dropped here without a release
    // event.
    in.ReleaseAll();
    EXPECT_TRUE(in.TakeFrame().keysHeld.empty());
    in.Quit();
    EXPECT_TRUE(in.TakeFrame().quit);
}

}  // namespace
