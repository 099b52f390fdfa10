/*
 * Runs one capture-and-show round through the gameplay manager, adding one to the on-screen count
 * between the two halves.
 */
#include "src/gameplay/testScreenShot.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/gameplay/Manager.h"

namespace salon {

void testScreenShot::s() { StartSequence(S()); }

engine::Sequence testScreenShot::S() {
    Manager* m = Manager::manager.get();
    if (!m) {
        engine::Log::Warning("testScreenShot: there is no gameplay manager in this scene");
        co_return;
    }
    co_await m->TakeScreenshot();
    ++i;
    if (t) t->text = std::to_string(i);
    co_await engine::Seconds(1.0f);
    // The manager is looked up again because it may have gone during the waits.
    if (Manager* again = Manager::manager.get()) co_await again->LoadScreenShot();
}

}  // namespace salon
