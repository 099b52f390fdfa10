#include "src/hair/Scissor.h"

#include "src/frontend/Global.h"

namespace salon {

void Scissor::PickedWorking(const engine::Touch& mainTouch, uint32_t mask) { StartSequence(Drag(mainTouch, mask)); }

void Scissor::PlayScissorAnimation() {
    for (auto& a : scissorAnimations)
        if (a) a->Play();
    // A tool without a sound source cuts silently.
    if (!source) return;
    // Asked every frame of a drag: a snip already sounding plays out, so the
    // blades are heard snip after snip rather than a stutter of restarts.
    if (!Global::soundOn) source->Stop();
    else if (!source->isPlaying()) source->Play();
}

void Scissor::StopScissorAnimation() {
    for (auto& a : scissorAnimations)
        if (a) a->Stop();
}

void Scissor::OnDragMove() {
    Global::cut = true;
    if (dummyHandAnim) dummyHandAnim->SetBool("Cut", true);
    PlayScissorAnimation();
}

void Scissor::OnDragEnd() {
    Global::cut = false;
    if (dummyHandAnim) dummyHandAnim->SetBool("Cut", false);
    StopScissorAnimation();
    if (source) source->Stop();
}

}  // namespace salon
