#pragma once
// The level selection: one button per level with a padlock on each level
// not open yet, the coin balance, the menu music, a video that opens the
// next level, the loading of the chosen level behind a filling bar, and the
// way back to the main menu through the fader.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
class TweenPosition;
}  // namespace engine

namespace salon {

class EnvoirnmentSelection : public engine::Component {
public:
    // Levels the video can open: while fewer than this many are completed.
    static constexpr int kVideoUnlockLimit = 3;

    engine::AudioClipPtr buttonClip;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Image> lodingBar;
    engine::AudioClipPtr bgm;
    int LevelNum = 0;
    // One per level in level order; each sits inside its level's button and
    // its first child is the padlock.
    std::vector<engine::Ref<engine::GameObject>> locks;
    std::vector<engine::Ref<engine::TweenPosition>> positionTweenObjects;
    engine::SpritePtr volOn, volOff;
    engine::Ref<engine::Button> Volume;
    engine::Ref<engine::GameObject> WathBtn;
    std::vector<engine::Ref<engine::Text>> Coins;

private:
    engine::Ref<engine::AudioSource> source;

public:
    void Level(int levelnum);
    void Play();
    void Back();
    void LoadMainMenu();
    void WatchVideoToUnlockLevel();
    void UnlockNextLevel();
    void UpdateCoin();
    void playSound();
    void VolumeOffOn();

    void Start() override;

private:
    engine::Sequence Loading();
    void ShowBanner();
    void OpenLevels(bool hideLock);
    void ShowVolume(const engine::SpritePtr& sprite);
};

}  // namespace salon
