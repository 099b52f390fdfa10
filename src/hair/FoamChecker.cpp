#include "src/hair/FoamChecker.h"

#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "src/common/Tags.h"

namespace salon {

void FoamChecker::Awake() {
    if (!foam) foam = this;
}

void FoamChecker::Start() { StartSequence(ReleaseRazor()); }

void FoamChecker::IncFoamCount() {
    ++FoamCount;
    if (engine::Trace::active()) engine::Trace::Emit("foam", engine::JsonObject().Int("count", FoamCount));
}

engine::Sequence FoamChecker::ReleaseRazor() {
    // Already enough (a threshold of 0): the razor is free from the first frame.
    if (FoamCount < threshold) co_await engine::Until([this] { return FoamCount >= threshold; });
    applied = true;
    razor->SetTag(Tags::Pickable);
}

}  // namespace salon
