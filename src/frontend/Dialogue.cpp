#include "src/frontend/Dialogue.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "src/common/Utf8.h"

namespace salon {

void Dialogue::Awake() {
    if (!DLG) DLG = engine::Ref<Dialogue>(this);
}

void Dialogue::UpdateDlg(const std::string& newDlg) {
    curDlg = newDlg;
    StopAllSequences();
    UpdateDlg();
}

void Dialogue::UpdateDlg() {
    engine::Trace::Emit("dialogue", engine::JsonObject().Str("line", curDlg));
    StartSequence(TypeLine(curDlg));
}

engine::Sequence Dialogue::TypeLine(std::string line) {
    constexpr double kPerCharacter = 0.05;
    // Each character is due at a fixed offset from the start, so waits that
    // end on frame boundaries do not add up: a 20-character line takes 1 s
    // at any frame rate.
    const double start = engine::Time::time();
    int typed = 0;
    dlgTxt->text.clear();
    for (size_t i = 0; i < line.size();) {
        const size_t n = Utf8CharLength(line, i);
        dlgTxt->text.append(line, i, n);
        i += n;
        ++typed;
        const double due = start + kPerCharacter * typed;
        co_await engine::Seconds(static_cast<float>(due - engine::Time::time()));
    }
}

}  // namespace salon
