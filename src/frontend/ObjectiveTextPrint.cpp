#include "src/frontend/ObjectiveTextPrint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/common/Utf8.h"
#include "src/frontend/Global.h"

namespace salon {

const std::string* ObjectiveTextPrint::ObjectiveOf(int level) const {
    if (level < 1 || level > static_cast<int>(ObjectiveDialogues.size())) {
        engine::Log::Warning("ObjectiveTextPrint: no objective for level " + std::to_string(level) + " (" +
                             std::to_string(ObjectiveDialogues.size()) + " objectives)");
        return nullptr;
    }
    return &ObjectiveDialogues[static_cast<size_t>(level - 1)];
}

void ObjectiveTextPrint::OnEnable() {
    text1 = gameObject().GetComponent<engine::Text>();
    if (text1 && text1->text == "O") {
        text1->text.clear();
        GetString(Global::Level);
    }
}

void ObjectiveTextPrint::OnDisable() {
    // Disabling only the component would leave the typing running over the
    // full text written below.
    if (typing_) StopSequence(typing_);
    typing_ = {};
    // Nothing to complete when no objective was ever started (a level
    // without one); the enable already reported it.
    const int level = Global::Level;
    if (!text1 || level < 1 || level > static_cast<int>(ObjectiveDialogues.size())) return;
    text1->text = ObjectiveDialogues[static_cast<size_t>(level - 1)];
}

void ObjectiveTextPrint::GetString(int strIndex) {
    const std::string* line = ObjectiveOf(strIndex);
    if (!line) return;
    if (typing_) StopSequence(typing_);
    typing_ = StartSequence(TypeObjective(*line));
}

engine::Sequence ObjectiveTextPrint::TypeObjective(std::string line) {
    for (size_t i = 0; i < line.size();) {
        const size_t n = Utf8CharLength(line, i);
        text1->text.append(line, i, n);
        i += n;
        co_await engine::NextFrame();
    }
    typing_ = {};
}

}  // namespace salon
