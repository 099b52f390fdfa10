#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/GameAudio.h"

namespace {

using salon::content::GameAudio;

struct ClipCase {
    const char* field;
    engine::AudioClipPtr GameAudio::*clip;
    float minSeconds, maxSeconds;
};

const ClipCase kClips[] = {
    {"bell", &GameAudio::bell, 0.5f, 3.0f},
    {"buttonClick", &GameAudio::buttonClick, 0.01f, 0.2f},
    {"clockAlert", &GameAudio::clockAlert, 0.5f, 2.0f},
    {"clockAlarm", &GameAudio::clockAlarm, 2.5f, 3.5f},
    {"levelComplete", &GameAudio::levelComplete, 1.0f, 4.0f},
    {"levelFail", &GameAudio::levelFail, 1.0f, 4.0f},
    {"music", &GameAudio::music, 10.0f, 60.0f},
};

float Peak(const engine::AudioClip& c, int from, int to) {
    float m = 0;
    for (int i = std::max(0, from); i < std::min(to, c.frames()); ++i) m = std::max(m, std::fabs(c.Sample(i, 0)));
    return m;
}

TEST(GameAudio, EveryClipIsAudibleFiniteAndNeverClips) {
    const GameAudio& a = GameAudio::Get();
    for (const ClipCase& k : kClips) {
        SCOPED_TRACE(k.field);
        const engine::AudioClipPtr& clip = a.*k.clip;
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), k.minSeconds);
        EXPECT_LE(clip->length(), k.maxSeconds);
        bool finite = true;
        for (float v : clip->samples()) finite = finite && std::isfinite(v);
        EXPECT_TRUE(finite);
        const float peak = Peak(*clip, 0, clip->frames());
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.9f);
    }
}

TEST(GameAudio, LoopingClipsMeetAtTheSeamWithoutAJump) {
    // The alert and the music loop; a step at the seam would click each round.
    const GameAudio& a = GameAudio::Get();
    for (const engine::AudioClipPtr& clip : {a.clockAlert, a.music}) {
        SCOPED_TRACE(clip->name());
        const int n = clip->frames();
        const float jump = std::fabs(clip->Sample(n - 1, 0) - clip->Sample(0, 0));
        EXPECT_LT(jump, 0.05f);
        // The alert's seam falls between ticks: silence on both sides.
        if (clip == a.clockAlert) {
            EXPECT_LT(Peak(*clip, 0, 400), 0.01f);
            EXPECT_LT(Peak(*clip, n - 400, n), 0.01f);
        }
    }
}

TEST(GameAudio, MakingTheSoundsTwiceGivesTheSameSamples) {
    const GameAudio x = GameAudio::Make();
    const GameAudio& y = GameAudio::Get();
    for (const ClipCase& k : kClips) {
        SCOPED_TRACE(k.field);
        EXPECT_EQ((x.*k.clip)->samples(), (y.*k.clip)->samples());
    }
}

}  // namespace
