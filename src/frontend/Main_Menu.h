#pragma once
// The main menu: Play to the level selection, the settings (sound, picture
// quality, screen size), a note shown on the first visit, a slide-out menu
// of outside pages, the exit confirmation, and the reward that unlocks one
// more level.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "src/frontend/OutsidePages.h"

namespace engine {
class AudioSource;
class Button;
class Dropdown;
class GameObject;
class TweenPosition;
class TweenScale;
}  // namespace engine

namespace salon {

class Main_Menu : public engine::Component {
public:
    // The screen sizes of the resolution entries 1 to 3; entry 0 is the
    // screen's own size.
    struct Resolution {
        int width, height;
    };
    static constexpr Resolution kResolutions[] = {{0, 0}, {854, 480}, {1024, 600}, {1280, 800}};
    // The quality level each quality entry selects: the first entry is the
    // engine's own default, the best looking.
    static const std::vector<int>& QualityLevels();

    engine::Ref<engine::GameObject> ExitPanel;
    engine::Ref<engine::GameObject> SettingsPanel;
    engine::AudioClipPtr buttonClip;
    engine::AudioClipPtr bgm;
    std::vector<engine::Ref<engine::TweenPosition>> positionTweenObjects;
    std::vector<engine::Ref<engine::TweenScale>> scaleTweenObjects;
    engine::SpritePtr volOn, volOff;
    std::vector<engine::Ref<engine::Button>> Volume;
    engine::Ref<engine::Dropdown> QDropDown;
    engine::Ref<engine::Dropdown> RDropDown;
    engine::Ref<engine::GameObject> NotePenal;
    std::vector<engine::Ref<engine::TweenPosition>> SliderElements;

private:
    bool sliderSlided = false;

public:
    engine::Ref<engine::GameObject> loading;
    // Where the outside-page handlers go.
    OutsidePages pages;

    void Play();
    void Slider();
    void HideNote();
    void Back();
    void No();
    void Yes();
    void buttonClickSound();
    void Rate_yes();
    void MoreApps();
    void YouTube();
    void FaceBook();
    void GPlus();
    void RateUs();
    void Later();
    void VolumeOffOn();
    void Settings();
    void SeetingsCancel();
    void QualitySetting();
    void ResolutionSetting();
    void Reward();

    void OnEnable() override;
    void Start() override;

private:
    void ShowBanner();
    void LoadLevelSelection();
    void ShowVolume(const engine::SpritePtr& sprite);
    void Open(const std::string& url, const char* page);
    engine::AudioSource* Source();
};

}  // namespace salon
