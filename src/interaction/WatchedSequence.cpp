#include "src/interaction/WatchedSequence.h"

#include "engine/core/Component.h"

namespace salon {

namespace {

// Sets the flag when the sequence that owns it ends, however it ends:
// a stopped sequence destroys its frame, and with it this guard.
struct EndMark {
    std::shared_ptr<bool> flag;
    ~EndMark() {
        if (flag) *flag = true;
    }
};

engine::Sequence Watched(engine::Sequence inner, std::shared_ptr<bool> done) {
    EndMark mark{std::move(done)};
    co_await inner;
}

}  // namespace

std::shared_ptr<bool> StartWatched(engine::Component& host, engine::Sequence sequence, engine::SequenceHandle& handle) {
    auto done = std::make_shared<bool>(false);
    handle = host.StartSequence(Watched(std::move(sequence), done));
    // Not started at all (the host's object is inactive): nothing to wait for.
    if (!handle) *done = true;
    return done;
}

engine::Sequence UntilDone(std::shared_ptr<bool> done) {
    while (!*done) co_await engine::NextFrame();
}

}  // namespace salon
