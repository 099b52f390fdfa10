#pragma once
// A customer in a salon chair: on arrival it picks one of its hairstyles
// (never the previous customer's if it can help it), records how much hair
// there is to cut, and while the player works it shows the share already cut
// on the manager's progress bar, offering the Done button past 75 %.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "src/hair/HairStyle.h"

namespace salon {

class Customer : public engine::Component {
public:
    std::vector<engine::Ref<HairStyle>> hairStyles;
    engine::Ref<HairStyle> curHairStyle;
    int sittingPositionInd = -1;
    bool showProgress = false;

    void ShowProgressOnBar();

    // The style index for a uniform `draw` in [0, count): one past the
    // previous customer's when the draw repeats it, kept within the list.
    static int ChooseHairStyleIndex(int draw, int count, int previous);

    void Start() override;

private:
    engine::Sequence ShowingProgress();

    engine::SequenceHandle progress_;
};

}  // namespace salon
