#pragma once
// The names of the play screen's controls that are looked up by name. The
// screen builder names them with these constants, and whoever finds a
// control on the screen (autoplay, the scene tests) uses the same ones, so
// a control renamed here is renamed for everyone who looks for it.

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

    // the first-time overlay
    static constexpr const char* TapToStart = "TapToStart";
    static constexpr const char* TutorialText = "TutorialText";
};

}  // namespace salon::content
