// The generated head and sounds the customers are made of.

#include <gtest/gtest.h>

#include <string>

#include "content/hair/HeadMesh.h"
#include "content/sounds/HairSounds.h"

namespace salon {
namespace {

TEST(HeadContent, TheHeadHasTheFiveFaceShapesInChannelOrderEachMovingTheFace) {
    auto head = content::BuildHeadMesh();
    // Checked fatally because the loop below indexes shapes 0 to 4; with fewer it would read past
    // the end.
    ASSERT_EQ(head->blendShapes.size(), 5u);
    const char* names[] = {"smile", "blink", "pain", "wink", "lookLeftRight"};
    for (size_t s = 0; s < 5; ++s) {
        SCOPED_TRACE(names[s]);
        const auto& shape = head->blendShapes[s];
        EXPECT_EQ(shape.name, names[s]);
        // One delta per vertex, so a shape's offsets pair with the head's vertices by index.
        ASSERT_EQ(shape.deltaVertices.size(), head->vertices.size());
        float largest = 0.0f;
        for (const auto& d : shape.deltaVertices) largest = std::max(largest, d.magnitude());
        // Visible at the head's size: a tenth of a centimetre is not.
        EXPECT_GT(largest, 0.005f);
    }
    // An index equal to the vertex count is already one past the end, hence strictly less.
    for (uint32_t i : head->triangles()) ASSERT_LT(i, head->vertices.size());
    EXPECT_EQ(head->colors.size(), head->vertices.size());
}

TEST(HeadContent, EverySoundListHoldsShortPlayableClips) {
    struct Case {
        const char* name;
        std::vector<engine::AudioClipPtr> clips;
    };
    const Case cases[] = {
        {"naughty", content::MakeNaughtySounds()},
        {"enjoy", content::MakeEnjoySounds()},
        {"pain", content::MakePainSounds()},
        {"tools", {content::MakeScissorSnip(), content::MakeTrimmerBuzz()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list would skip the loop below and pass with nothing checked.
        ASSERT_FALSE(c.clips.empty());
        for (const auto& clip : c.clips) {
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length(), 0.02f) << clip->name();
            EXPECT_LT(clip->length(), 2.0f) << clip->name();
            // The peak is taken over absolute values, so samples of -0.8 and 0.3 give 0.8. A clip
            // with no samples leaves it at 0 and fails the lower bound.
            float peak = 0.0f;
            for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
            EXPECT_GT(peak, 0.05f) << clip->name();
            // Exactly 1.0 still passes; anything louder fails.
            EXPECT_LE(peak, 1.0f) << clip->name();
        }
    }
}

}  // namespace
}  // namespace salon
