#pragma once
// The names of the screens' controls that are looked up by name. The screen
// builders name them with these constants, and whoever finds a control on
// the screen (autoplay, the scene tests) uses the same ones, so a control
// renamed here is renamed for everyone who looks for it.

#include <string>

namespace salon::content {

struct ControlNames {
    // walking
    static constexpr const char* Joystick = "Joystick";
    static constexpr const char* PickRight = "PickRight";
    static constexpr const char* PickLeft = "PickLeft";
    static constexpr const char* HoldRing = "HoldRing";          // fills while the right pick button is held
    static constexpr const char* PressAndHold = "PressAndHold";  // the hint shown the first time
    static constexpr const char* ConvertButton = "ConvertButton";
    static constexpr const char* SwitchHand = "SwitchHand";
    static constexpr const char* AimLabel = "BothAim";  // what both hands aim at, once

    // barber mode
    static constexpr const char* ExitBarber = "ExitBarber";
    static constexpr const char* SideLeft = "SideLeft";
    static constexpr const char* SideRight = "SideRight";

    // the head-up display
    static constexpr const char* ProgressFrame = "ProgressFrame";
    static constexpr const char* DoneButton = "DoneButton";
    static constexpr const char* TimerClock = "TimerClock";
    static constexpr const char* PauseButton = "PauseButton";
    static constexpr const char* VolumeButton = "VolumeButton";
    static constexpr const char* ObjectiveButton = "ObjectiveButton";
    static constexpr const char* TaskStyleCard = "TaskStyleCard";
    static constexpr const char* DialogueBar = "DialogueBar";
    static constexpr const char* ChairIcon = "ChairIcon";  // a customer waits
    static constexpr const char* ClockIcon = "ClockIcon";
    static constexpr const char* LevelPill = "LevelPill";
    static constexpr const char* Toaster = "Toaster";

    // the results panel
    static constexpr const char* NextCustomer = "NextCustomer";
    static constexpr const char* TryAgain = "TryAgain";
    static constexpr const char* Revive = "Revive";
    // The house adverts over every screen.
    static constexpr const char* AdClose = "AdClose";
    static constexpr const char* AdSkip = "AdSkip";
    static constexpr const char* AdNoThanks = "AdNoThanks";
    static constexpr const char* AdCountdownPanel = "RewardedInterPanel";
    static constexpr const char* MoreTimeWatch = "MoreTimeWatch";
    static constexpr const char* CoinVideo = "CoinVideo";
    static constexpr const char* ResumeVideo = "ResumeVideo";

    // the first-time overlay
    static constexpr const char* TapToStart = "TapToStart";
    static constexpr const char* TutorialText = "TutorialText";

    // the results panel's and the pause panel's ways out
    static constexpr const char* NextLevel = "NextLevel";
    static constexpr const char* EndHome = "EndHome";
    static constexpr const char* EndLevels = "EndLevels";
    static constexpr const char* PauseHome = "Home";
    static constexpr const char* PauseLevels = "PauseLevels";

    // the splash
    static constexpr const char* SplashLoading = "SplashLoading";
    static constexpr const char* SplashLoadingBar = "SplashLoadingBar";

    // the main menu
    static constexpr const char* PlayButton = "PlayButton";
    static constexpr const char* KitchenButton = "KitchenButton";
    static constexpr const char* RewardButton = "RewardButton";
    static constexpr const char* ExitButton = "ExitButton";
    static constexpr const char* ExitPanel = "ExitPanel";
    static constexpr const char* ExitYes = "ExitYes";
    static constexpr const char* ExitNo = "ExitNo";
    static constexpr const char* MenuVolume = "MenuVolume";
    static constexpr const char* SettingsButton = "SettingsButton";
    static constexpr const char* SettingsPanel = "SettingsPanel";
    static constexpr const char* SettingsVolume = "SettingsVolume";
    static constexpr const char* SettingsClose = "SettingsClose";
    static constexpr const char* QualityDropDown = "QualityDropDown";
    static constexpr const char* ResolutionDropDown = "ResolutionDropDown";
    static constexpr const char* NotePanel = "NotePanel";
    static constexpr const char* NoteOk = "NoteOk";
    static constexpr const char* MoreButton = "MoreButton";
    static constexpr const char* RateButton = "RateButton";
    static constexpr const char* MoreAppsButton = "MoreAppsButton";
    static constexpr const char* VideoChannelButton = "VideoChannelButton";
    static constexpr const char* SocialButton = "SocialButton";
    static constexpr const char* SecondSocialButton = "SecondSocialButton";
    static constexpr const char* RatePanel = "RatePanel";
    static constexpr const char* RateNow = "RateNow";
    static constexpr const char* RateLater = "RateLater";
    static constexpr const char* MenuLoading = "MenuLoading";

    // the level selection
    static std::string LevelButton(int level) { return "LevelButton" + std::to_string(level); }
    static constexpr const char* Lock = "Lock";
    static constexpr const char* Padlock = "Padlock";
    static constexpr const char* CoinText = "CoinText";
    static constexpr const char* LevelVolume = "LevelVolume";
    static constexpr const char* WatchToUnlock = "WatchToUnlock";
    static constexpr const char* BackButton = "BackButton";
    static constexpr const char* LevelLoading = "LevelLoading";
    static constexpr const char* LevelLoadingBar = "LevelLoadingBar";

    // the screenshot check
    static constexpr const char* CaptureTest = "CaptureTest";
    static constexpr const char* ManagerCapture = "ManagerCapture";

    // the salon's name and the coins
    static constexpr const char* NameDialog = "NameDialog";
    static constexpr const char* NameField = "NameField";
    static constexpr const char* NameSubmit = "NameSubmit";
    static constexpr const char* CoinBalance = "CoinBalance";
    static constexpr const char* WatchForCoins = "WatchForCoins";
    static constexpr const char* RenameSalon = "RenameSalon";

    // the first-time walkthrough
    static constexpr const char* GuideFocus = "GuideFocus";
    static constexpr const char* GuideJoystickHand = "GuideJoystickHand";
    static constexpr const char* GuideSwipeHand = "GuideSwipeHand";
    static constexpr const char* GuideDragHand = "GuideDragHand";
    static constexpr const char* GuideTapToPick = "GuideTapToPick";
    static constexpr const char* GuideTapToDrop = "GuideTapToDrop";
    static constexpr const char* GuideConvertHint = "GuideConvertHint";
};

}  // namespace salon::content
