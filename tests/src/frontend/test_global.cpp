// The run-wide record, its refresh from stored preferences, and the shared
// sound switch.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "src/frontend/Global.h"
#include "src/frontend/PrefKeys.h"
#include "tests/src/support/GameTest.h"

namespace salon {
namespace {

using engine::Prefs;

class GlobalTest : public test::GameTest {
protected:
    void MakeGlobal() {
        e.Build([&] { e.CreateObject("Global")->AddComponent<Global>(); });
        e.Step(1.0f / 60.0f);  // Start
    }
};

TEST_F(GlobalTest, FirstRunWritesZeroesAndPicksLevelOne) {
    MakeGlobal();
    EXPECT_TRUE(Prefs::HasKey(PrefKeys::CompletedLevels));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels, -1), 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Coin, -1), 0);
    EXPECT_EQ(Global::Level, 1);
    EXPECT_EQ(Global::compLevels, 0);
    EXPECT_EQ(Global::Coin, 0);
    EXPECT_EQ(Global::prevHairStyle, -1);
}

TEST_F(GlobalTest, StoredValuesAreCopiedAndAChosenLevelIsKept) {
    Prefs::SetInt(PrefKeys::CompletedLevels, 6);
    Prefs::SetInt(PrefKeys::Coin, 1250);
    Global::Level = 4;  // chosen by a menu before the scene opened
    Global::Coin = 7;
    MakeGlobal();
    EXPECT_EQ(Global::compLevels, 6);
    EXPECT_EQ(Global::Coin, 1250);
    EXPECT_EQ(Global::Level, 4);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels), 6);
}

// The game never stores a count below zero; one read from the store is
// logged and set back to 0, so no level locks and no balance shows a debt.
TEST_F(GlobalTest, CountsBelowZeroFromTheStoreAreSetBackToZero) {
    Prefs::SetInt(PrefKeys::CompletedLevels, -3);
    Prefs::SetInt(PrefKeys::Coin, -2147483647 - 1);
    MakeGlobal();
    EXPECT_EQ(Global::compLevels, 0);
    EXPECT_EQ(Global::Coin, 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CompletedLevels, -1), 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Coin, -1), 0);
    EXPECT_TRUE(Logged("\"Coin\" is -2147483648"));
    EXPECT_TRUE(Logged("\"CompletedLevels\" is -3"));
}

TEST_F(GlobalTest, VolumeToggleFlipsAndAbsentCountsAsMuted) {
    ASSERT_FALSE(Prefs::HasKey(PrefKeys::Volume));
    const int expected[] = {1, 0, 1, 0};
    for (int want : expected) {
        Global::VolumeONOFF();
        EXPECT_EQ(Prefs::GetInt(PrefKeys::Volume, -1), want);
    }
}

TEST_F(GlobalTest, MutingSilencesEverySourceAndThoseThatComeLater) {
    engine::AudioSource *active = nullptr, *hidden = nullptr;
    e.Build([&] {
        active = e.CreateObject("speaker")->AddComponent<engine::AudioSource>();
        auto* off = e.CreateObject("stored speaker");
        hidden = off->AddComponent<engine::AudioSource>();
        off->SetActive(false);
    });
    Global::SoundOff();
    EXPECT_TRUE(active->mute);
    EXPECT_TRUE(hidden->mute) << "a source switched on later must not sound in a muted game";
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);

    // A source that appears afterwards (a customer spawned later) is heard
    // only once the sound is back on.
    engine::AudioSource* late = e.CreateObject("late")->AddComponent<engine::AudioSource>();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);

    Global::SoundOn();
    EXPECT_FALSE(active->mute);
    EXPECT_FALSE(hidden->mute);
    EXPECT_FALSE(late->mute);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace salon
