#include "content/GamePlayScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/salon/SalonRoom.h"
#include "content/screen/GameScreen.h"
#include "content/screen/Sprites.h"
#include "engine/anim/Rotator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "src/frontend/Dialogue.h"
#include "src/frontend/Fade.h"
#include "src/frontend/Global.h"
#include "src/frontend/ObjectiveTextPrint.h"
#include "src/frontend/WarningText.h"
#include "src/gameplay/Manager.h"
#include "src/gameplay/TimerClock.h"

namespace salon::content {

using engine::Engine;
using engine::GameObject;
using engine::Ref;

namespace {

template <class T>
Ref<T> R(T* p) {
    return Ref<T>(p);
}

// Every button of the play screen clicks.
void Click(engine::Button* b, Manager* m) {
    if (b) b->onClick += engine::bind(m, &Manager::buttonClickSoundPlay);
}

void On(engine::Button* b, Manager* m, void (Manager::*fn)()) {
    if (!b) return;
    b->onClick += engine::bind(m, fn);
    Click(b, m);
}

void WireClock(Engine& e, const GameScreen& s, const GameAudio& audio) {
    GameObject* clock = s.clockRoot;
    // The clock's pulse: it swells and settles while the last stretch runs.
    auto* pulse = clock->AddComponent<engine::TweenScale>();
    pulse->from = engine::Vec3::one();
    pulse->to = {1.15f, 1.15f, 1};
    pulse->duration = 0.5f;
    pulse->style = engine::Tween::Style::PingPong;
    pulse->SetEnabled(false);
    auto* src = clock->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    auto* hour = s.hourNeedle->AddComponent<engine::Rotator>();
    auto* minute = s.minuteNeedle->AddComponent<engine::Rotator>();
    auto* timer = clock->AddComponent<TimerClock>();
    timer->clockTimerOuterBar = R(s.clockRing);
    timer->hourNeedle = R(hour);
    timer->minuteNeedle = R(minute);
    timer->audioSource = R(src);
    timer->clockAlertClip = audio.clockAlert;
    timer->clockAlarmClip = audio.clockAlarm;
    timer->scaleTweener = R(pulse);
    (void)e;
}

void WireMessages(Engine& e, const GameScreen& s, const GameAudio& audio) {
    auto* toaster = s.toaster->AddComponent<WarningText>();
    toaster->text = R(s.toasterText);
    toaster->tween = R(s.toasterTween);
    toaster->bellClip = audio.bell;
    auto* dlg = s.dialogueBar->AddComponent<Dialogue>();
    dlg->dlgTxt = R(s.dialogueText);
    auto* objective = s.objectivePanel->AddComponent<ObjectiveTextPrint>();
    objective->text1 = R(s.objectiveText);
    // The objective card speaks of the salon, whatever level it opens on.
    for (std::string& line : objective->ObjectiveDialogues)
        line = "Give every customer the haircut they ask for before the clock runs out.";
    GameObject* fader = e.CreateObject("Fader");
    fader->AddComponent<Fade>();
}

Manager* WireManager(Engine& e, const SalonRoom& room, const GameScreen& s, const GameAudio& audio,
                     const std::vector<GameObject*>& levels, GameObject* player) {
    GameObject* obj = e.CreateObject("GameManager");
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    GameObject* musicObj = e.CreateObject("GamePlayMusic");
    auto* music = musicObj->AddComponent<engine::AudioSource>();
    music->clip = audio.music;
    music->loop = true;
    music->volume = 0.35f;
    music->playOnAwake = false;

    auto* m = obj->AddComponent<Manager>();
    for (GameObject* l : levels) m->levels.push_back(R(l));
    m->FPSPlayer = R(player);
    m->canvas = R(&s.canvas->gameObject());
    m->LevelEndPanel = R(s.levelEndPanel);
    m->LEPenalResumeToComplete = R(s.resumeToComplete);
    m->LEPenalResumeToFail = R(s.resumeToFail);
    m->AccuracyBar = R(s.accuracyBar);
    m->AccuracyTxt = R(s.accuracyText);
    m->TimeTaken = R(s.timeTaken);
    m->CoinCount = R(s.coinCount);
    m->LevelCompleteHeading = R(s.levelCompleteHeading);
    m->customerTaskComplete = R(s.customerTaskComplete);
    m->customerTaskFailed = R(s.customerTaskFailed);
    m->LEScreenShot = R(s.screenshot);
    m->FPSCotrollerPanel = R(s.fpsControllerPanel);
    m->ObjectivePenal = R(s.objectivePanel);
    m->PausePenal = R(s.pausePanel);
    m->LevelFailPenal = R(s.levelFailPanel);
    m->RateUsPenal = R(s.rateUsPanel);
    m->NotePanel = R(s.notePanel);
    m->loading = R(s.loadingPanel);
    m->GPTaskStyle = R(s.taskStyle);
    m->LETaskStyle = R(s.resultStyle);
    m->TaskStyle = R(s.taskStyleTween);
    m->levelCompleteSound = audio.levelComplete;
    m->levelFailSound = audio.levelFail;
    m->buttonClickSound = audio.buttonClick;
    m->customerBell = audio.bell;
    m->nextLevelBtn = R(s.nextLevel);
    m->GamePlayMusic = R(music);
    m->volOn = IconSprite(Icon::SoundOn);
    m->volOff = IconSprite(Icon::SoundOff);
    m->Volume = R(s.volume);
    m->vidNotPanel = R(s.vidNotPanel);
    m->ResumePanel = R(s.resumePanel);
    m->IndicatorCnv = R(s.indicatorCanvas);
    m->apronHangingPoint = R(room.apronHanger);
    m->vacant = IconSprite(Icon::ChairVacant);
    m->waiting = IconSprite(Icon::ChairWaiting);
    m->chiar = R(s.chairIcon);
    m->clock = R(s.clockIcon);
    m->waitingIconTween = R(s.chairIconTween);
    m->VideoNotAvailableDlg = R(s.videoNotAvailableDialog);
    m->innerBar = R(s.innerBar);
    m->DoneBtn = R(s.doneButton);
    m->GetMoreTimeDlgTween = R(s.moreTimeDialog);
    for (GameObject* tool : {room.tools.scissors, room.tools.razor, room.tools.trimmer, room.tools.foamBrush})
        m->tools.push_back(R(tool));

    On(s.pause, m, &Manager::Pause);
    On(s.pauseResume, m, &Manager::Resume);
    On(s.pauseRestart, m, &Manager::Restart);
    On(s.pauseHome, m, &Manager::MainMenu);
    On(s.volume, m, &Manager::VolumeOffOn);
    On(s.objective, m, &Manager::obj);
    On(s.objectiveOk, m, &Manager::OK);
    On(s.noteOk, m, &Manager::NoteOk);
    On(s.resumeOk, m, &Manager::checking);
    On(s.done, m, &Manager::Submit);
    On(s.failRestart, m, &Manager::RestartLCLF);
    On(s.failHome, m, &Manager::MainMenu);
    On(s.endRestart, m, &Manager::RestartLCLF);
    On(s.endHome, m, &Manager::MainMenu);
    On(s.nextLevelButton, m, &Manager::NextLevel);
    On(s.moreTimeNo, m, &Manager::RemoveGetMoreTimeOffer);
    for (engine::Button* b : {s.nextCustomer, s.tryAgain, s.revive, s.rateYes, s.rateLater, s.moreTimeWatch, s.vidNotOk,
                              s.taskStyleButton, s.convert, s.switchHand, s.exitBarber, s.sideLeft, s.sideRight})
        Click(b, m);
    return m;
}

}  // namespace

void BuildGamePlayScene(Engine& e, const LaunchSettings& /*launch*/) {
    const GameAudio& audio = GameAudio::Get();
    GameObject* global = e.CreateObject("Global");
    global->AddComponent<Global>();

    SalonRoom room = BuildSalonRoom(e, 2);
    GameScreen screen = BuildGameScreen(e);

    GameObject* player = e.CreateObject("FPSPlayer");
    player->transform().SetPosition(room.playerStart->position());
    GameObject* cam = e.CreateObject("MainCamera", &player->transform());
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 1.65f, 0});
    cam->transform().SetLocalEulerAngles({12, 0, 0});
    auto* c = cam->AddComponent<engine::Camera>();
    c->fieldOfView = 62;
    c->nearClipPlane = 0.05f;
    c->farClipPlane = 60;

    GameObject* levelsRoot = e.CreateObject("Levels");
    std::vector<GameObject*> levels;
    for (int i = 1; i <= Manager::kLastLevel; ++i) {
        GameObject* l = e.CreateObject("Level" + std::to_string(i), &levelsRoot->transform());
        l->SetActive(false);
        levels.push_back(l);
    }
    WireClock(e, screen, audio);
    WireMessages(e, screen, audio);
    WireManager(e, room, screen, audio, levels, player);
    if (screen.levelLabel) screen.levelLabel->text = "Level " + std::to_string(std::max(1, Global::Level));
}

}  // namespace salon::content
