/*
 * Checks the game's sounds and the byte format that stores them. The sound tests walk one table of
 * clip fields to check length and loudness and to compare the shared set with a freshly generated
 * one; the looping clips get a seam test of their own. The bank test writes three small clips,
 * reads them back, then damages a fresh copy of the bytes for each case. Structural damage is
 * sealed under a new checksum, so the reader has to refuse it for the expected reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/audio/SoundBank.h"

namespace {

using salon::content::GameAudio;
using salon::content::ReadSoundBank;
using salon::content::WriteSoundBank;

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The bank with its checksum made again over its present bytes, so a
// reader must find the damage by its structure alone.
std::string Rechecksummed(std::string bank) {
    // The last 8 bytes are the old checksum. The bank must hold at least 8, or the unsigned
    // subtraction wraps to a huge size.
    bank.resize(bank.size() - 8);
    salon::content::SealSoundBank(bank);
    return bank;
}

// The member pointer names a field rather than a clip, so one row can pick the same sound out of
// two different GameAudio sets.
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
    // The range is half-open and cut to the clip, so an empty one gives 0. Only channel 0 is
    // measured. A NaN sample leaves m unchanged, because std::max keeps its first argument when
    // the comparison is false; finiteness therefore needs its own check.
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
        // In a loop the last frame is followed by the first, so these two are neighbours.
        const float jump = std::fabs(clip->Sample(n - 1, 0) - clip->Sample(0, 0));
        EXPECT_LT(jump, 0.05f);
        // The alert's seam falls between ticks: silence on both sides.
        if (clip == a.clockAlert) {
            EXPECT_LT(Peak(*clip, 0, 400), 0.01f);
            EXPECT_LT(Peak(*clip, n - 400, n), 0.01f);
        }
    }
}

// The set the game plays is read from the bank the build made: it must be
// what the generators make now, clip for clip and sample for sample.
TEST(GameAudio, TheSoundsMadeWithTheGameAreTheGeneratorsOwn) {
    const GameAudio x = GameAudio::Make();
    const GameAudio& y = GameAudio::Get();
    for (const ClipCase& k : kClips) {
        SCOPED_TRACE(k.field);
        EXPECT_EQ((x.*k.clip)->name(), (y.*k.clip)->name());
        EXPECT_EQ((x.*k.clip)->channels(), (y.*k.clip)->channels());
        EXPECT_EQ((x.*k.clip)->frequency(), (y.*k.clip)->frequency());
        // Samples are compared exactly, with no tolerance, so the generators must produce the same
        // values on each run.
        EXPECT_EQ((x.*k.clip)->samples(), (y.*k.clip)->samples());
    }
}

// A bank is read whole or not at all: every damage is refused with a reason.
TEST(SoundBank, ABankReadsBackAsWrittenAndADamagedOneIsRefused) {
    // The damage offsets below count on the first clip having a six-letter name, two channels and
    // four samples.
    const std::vector<engine::AudioClipPtr> clips = {
        engine::AudioClip::Create("stereo", {0.5f, -0.5f, 0.25f, -0.25f}, 2, 22050),
        engine::AudioClip::Create("", {}),
        engine::AudioClip::Tone("tone", 440.0f, 0.01f),
    };
    const std::string bank = WriteSoundBank(clips);
    std::vector<engine::AudioClipPtr> back;
    std::string error;
    ASSERT_TRUE(ReadSoundBank(Bytes(bank), bank.size(), back, error)) << error;
    ASSERT_EQ(back.size(), clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(back[i]->name(), clips[i]->name());
        EXPECT_EQ(back[i]->channels(), clips[i]->channels());
        EXPECT_EQ(back[i]->frequency(), clips[i]->frequency());
        EXPECT_EQ(back[i]->samples(), clips[i]->samples());
    }

    // The first clip's fields start after the magic, version and count.
    const size_t clip = 16, channels = clip + 4 + 6, samples = channels + 8;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool rechecksum;  // the damage is made to look whole
        const char* says;
    };
    // The offsets work out as channels = 16 + 4 + 6 = 26 and samples = 26 + 8 = 34. Numbers are
    // stored low byte first: a 4 at byte 12 raises the count from 3 to 4, and a 3 at byte 34
    // leaves three samples for two channels. The extra "xx" goes in before the last 8 bytes, since
    // resealing would cut it off at the very end.
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, false, "too short"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 9); }, false, "checksum"},
        {"one sample changed", [](std::string& b) { b[samples + 8 + 1] ^= 0x40; }, false, "checksum"},
        {"foreign", [](std::string& b) { b[0] = 'X'; }, true, "not a sound bank"},
        {"a later version", [](std::string& b) { b[8] = 9; }, true, "version 9"},
        {"a count past the clips", [](std::string& b) { b[12] = 4; }, true, "runs past"},
        {"a huge count", [](std::string& b) { b[15] = 0x7f; }, true, "claims"},
        {"a name past the end", [](std::string& b) { b[clip + 3] = 0x10; }, true, "name runs past"},
        {"no channels", [](std::string& b) { b[channels] = 0; }, true, "0 channels"},
        {"a sample count past the end", [](std::string& b) { b[samples + 5] = 1; }, true, "samples run past"},
        {"samples that split a frame", [](std::string& b) { b[samples] = 3; }, true, ""},
        {"bytes after the last clip", [](std::string& b) { b.insert(b.size() - 8, "xx"); }, true, "after the last"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string damaged = bank;
        k.damage(damaged);
        if (k.rechecksum && damaged.size() >= 8) damaged = Rechecksummed(damaged);
        // Starting with a leftover clip proves that a refused read empties the list.
        back = {engine::AudioClip::Silence("stale", 0.1f)};
        error.clear();
        EXPECT_FALSE(ReadSoundBank(Bytes(damaged), damaged.size(), back, error));
        EXPECT_TRUE(back.empty());
        EXPECT_NE(error.find(k.says), std::string::npos) << error;
    }
}

}  // namespace
