#pragma once
// The gameplay scene's manager: it brings up the current level, owns the
// scene's shared panels, pauses and resumes play, runs the level-complete and
// level-fail endings, records progress and moves between levels and screens.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
class Tween;
class TweenPosition;
class TweenScale;
}  // namespace engine

namespace salon {

class ChefController;
class OffScreenIndicator;
class ShopName;

class Manager : public engine::Component {
public:
    enum class Screens { MainMenu = 0, LevelSelection = 1, GamePlay = 2 };
    enum class RewardType { GetTime = 0, Revive = 1, GetMoreTime = 4, ChangeShopName = 5 };

    // The last level; it has no next level.
    static constexpr int kLastLevel = 10;

    static inline engine::Ref<Manager> manager;

    int LevelNum = 0;
    std::vector<engine::Ref<engine::GameObject>> levels;
    engine::Ref<engine::GameObject> FPSPlayer;
    engine::Ref<engine::Transform> cuttingPlayer;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> GameCharacter;
    engine::Ref<engine::GameObject> LevelEndPanel;
    engine::Ref<engine::TweenPosition> LEPenalResumeToComplete, LEPenalResumeToFail;
    engine::Ref<engine::Image> AccuracyBar;
    engine::Ref<engine::Text> AccuracyTxt, TimeTaken, CoinCount;
    engine::Ref<engine::TweenScale> LevelCompleteHeading;
    engine::Ref<engine::GameObject> customerTaskComplete, customerTaskFailed;
    bool Submited = false;
    engine::Ref<engine::Image> LEScreenShot;
    engine::Ref<engine::GameObject> FPSCotrollerPanel;
    engine::Ref<engine::GameObject> BarberController;
    engine::Ref<engine::GameObject> ObjectivePenal, PausePenal, LevelFailPenal, RateUsPenal, NotePanel, loading;
    engine::Ref<engine::Image> GPTaskStyle, LETaskStyle;
    engine::Ref<engine::TweenScale> TaskStyle;
    engine::AudioClipPtr levelCompleteSound, levelFailSound, buttonClickSound, customerBell;
    engine::Ref<engine::AudioSource> source;
    bool LevelCompSoundPlay = false;
    engine::Ref<engine::GameObject> nextLevelBtn;
    engine::Ref<engine::AudioSource> GamePlayMusic;
    engine::SpritePtr volOn, volOff;
    engine::Ref<engine::Button> Volume;
    engine::Ref<engine::GameObject> vidNotPanel;
    engine::Ref<engine::GameObject> ResumePanel;
    bool GPED = false;
    std::vector<int> OrdersCountLevelwise;
    int OrderPlacementCount = 0;
    engine::Ref<engine::GameObject> OrderPlace;
    engine::Ref<OffScreenIndicator> offScnInd;
    engine::Ref<engine::Transform> menu;
    engine::Ref<engine::GameObject> Tutorial;
    engine::Ref<engine::Transform> generalOrderPlacingPositions;
    engine::Ref<engine::Canvas> IndicatorCnv;
    engine::Ref<engine::GameObject> MainMenuRoot, LevelSelectionRoot;

private:
    engine::Vec3 PlayerInitPos;

public:
    std::vector<engine::Ref<engine::GameObject>> tools;
    std::vector<engine::Ref<engine::GameObject>> hairChunksSingleMesh, hairChunksMultiMesh;
    std::vector<engine::Ref<engine::Transform>> playerSidesPos;
    int side = 0;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;

private:
    bool disableObjects = false;

public:
    engine::Template apron;
    engine::Ref<engine::Transform> apronHangingPoint;
    engine::SpritePtr vacant, waiting;
    engine::Ref<engine::Image> chiar;
    engine::Ref<engine::Image> clock;
    engine::Ref<engine::TweenScale> waitingIconTween;
    engine::Ref<ChefController> chefController;

private:
    bool SDExpanded = false;
    float coinCount = 0.0f;
    std::string imageName;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;

public:
    RewardType rewardType = RewardType::GetTime;
    engine::Ref<engine::TweenPosition> VideoNotAvailableDlg;
    engine::Ref<ShopName> changeShopName;
    engine::Ref<engine::Image> innerBar;
    engine::Ref<engine::GameObject> DoneBtn;
    engine::Ref<engine::TweenPosition> GetMoreTimeDlgTween;

    // ----- level content
    void SpawnLevelManager(float delay);
    void SpawnInvoke();

    // ----- pause and modal panels
    void Pause();
    void Resume();
    void obj();
    void OK();
    void NoteOk();
    void checking();
    void Submit();

    // ----- endings
    void LevelComplete(float delay);
    engine::Sequence LevelCompleteProcessing(float delay);
    void LevelFailed(float time);
    void LevelFailProcessing();

    // ----- leaving the level
    void NextLevel();
    void skipNextLevel();
    void Restart();
    void RestartLCLF();
    void MainMenu();
    void Days();

    // ----- in-scene screens
    void GoToMainMenu();
    void GoToLevelSelection();
    void GoToGamePlay();

    // ----- sound
    void VolumeOffOn();
    void buttonClickSoundPlay();
    void playEffect(const engine::AudioClipPtr& effect);

    // ----- the more-time offer the clock opens, and rewarded videos
    void PlaceGetMoreTimeOffer();
    void RemoveGetMoreTimeOffer();
    // A hand-in takes down an offer still up: taken over the results, it
    // would hide them and leave the game waiting on a panel nobody sees.
    void WithdrawGetMoreTimeOffer();
    // The coin video (+500, stored at once) and the video that takes back a
    // failed level; both do nothing when no video is ready.
    void WatchVideoForCoins();
    void WatchedVideo();
    void WatchVideoToResume();
    void ResumeLevel();
    // A reward button: `rewardInd` is a RewardType value. Shows a video when
    // one is ready (its reward runs only once it was watched to the end),
    // else slides in the no-video dialog.
    void WatchVideoToGetReward(int rewardInd);
    void Reward();
    void RewardMoreTime();
    void ReviveReward();
    void showVidNotPanel();
    void vidNotPanelOff();
    // The salon-name reward: the pause panel goes and the name dialog opens.
    void WatchedVideoToChangeName();

    // =================================================================
    // Scene services: cutting sides, the tool rack, aprons, off-screen
    // indicators, the customer call and orders, and small scene helpers.
    // (Manager.cpp, section "scene services")
    // =================================================================
    void ChangeCuttingSide(int nextSide);
    void MakeToolsPickable();
    void MakeToolsNotPickable();
    // A new apron on the hanger, with no parent; null without a template.
    engine::Transform* GenerateApron();
    // Leaves exactly one target marked: every other indicator goes first.
    void AddIndicatorTarget(engine::Transform* target, int ind);
    void RemoveIndicator(engine::Transform* target);
    void AddReplacingIndicator(engine::Transform* target, int id);
    void RemoveAllIndicators();
    void CustomerCall();
    void MenuIndicator();
    void MenuPicked();
    void OrderPlacing();
    void PingOnEachOrderPlacement();
    // Shown once per installation; `pNh` carries the hint's scale tween.
    void ShowPressAndHold(engine::GameObject* pNh);
    void StylesDialogue();
    void DisableObjects();
    void SetStateOfEverythingBack();
    static bool FastApproximatly(const engine::Vec3& a, const engine::Vec3& b, float threshold);

    // =================================================================
    // The results panel shown after each hand-in, and the rate-us panel.
    // (Manager.cpp, section "results panel")
    // =================================================================
    // The game's page in the app store, opened by Rate_yes.
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.salon.barbershop";

    void ResetLevelEndParameters();
    // `accuracy` is a fraction 0..1; `timeTaken` the seconds the level has
    // run; `timeOfLevel` the game time the level began (kept for callers,
    // the award is paid on the time taken).
    engine::Sequence SetLevelEndParameters(float accuracy, float timeTaken, float optimalTime, float timeOfLevel,
                                           bool LevelCompletionStatus, bool customersEnd);
    void LEResumeToComplete();
    void LEResumeToFail();
    engine::Sequence TakeScreenshot();
    engine::Sequence LoadScreenShot();
    void RateUs();
    void Later();
    void Rate_yes();

    // The coins a completed level pays for the seconds it took against its
    // optimal time: full pay up to 30 s over, then falling toward half.
    static float CoinAward(float timeTaken, float optimalTime);
    // The results panel's time read-out: "mm : ss", seconds rounded half to even.
    static std::string FormatTimeTaken(float seconds);
    // The accuracy read-out of a bar fill: "87%".
    static std::string FormatAccuracy(float fill);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    bool hadFocus_ = true;
    void ResetValues();
    void ResetAllLevels();
    void ActivateCurrentLevel();
    void show();
    void hide();
    void snl();
    void RatePanel();
    // Raises the stored completed-level count to Global.Level; never lowers it.
    static void RecordCompletedLevel();
    // Pauses every playing source of the scene and the music; returns them.
    std::vector<engine::Ref<engine::AudioSource>> PauseAllAudio();
    void ShowVolumeSprite(const engine::SpritePtr& sprite);
    void SetIndicatorOrder(int order);
    void ReloadActiveScene();

    // ----- scene services and results panel (private parts)
    OffScreenIndicator* Indicators(const char* caller);
    engine::Sequence WaitForOrders(int needed);
    engine::Sequence OpenNameDialog();
    engine::Sequence HidePressAndHold(engine::Ref<engine::TweenScale> tween);
    engine::Sequence TweekAccuracyBar(float percentage);
    engine::Sequence TweekTimeTaken(float timeTaken);
    engine::SequenceHandle accuracyBarCount_;
    engine::Sequence SlideNoVideoDialogOut();
    engine::SequenceHandle noVideoDialog_;
};

}  // namespace salon
