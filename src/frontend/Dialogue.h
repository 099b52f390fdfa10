#pragma once
// The dialogue bar: its line is typed out one character every 0.05 s of game
// time; a new line replaces the old one at once.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Text;
}

namespace salon {

class Dialogue : public engine::Component {
public:
    static inline engine::Ref<Dialogue> DLG;

    std::string curDlg;
    engine::Ref<engine::Text> dlgTxt;

    // Replaces the line: whatever is still being typed stops.
    void UpdateDlg(const std::string& newDlg);
    // Types the current line again, beside any typing already under way.
    void UpdateDlg();

    void Awake() override;

private:
    engine::Sequence TypeLine(std::string line);
};

}  // namespace salon
