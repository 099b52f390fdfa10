/*
 * Owns the started coroutines and drives them until they end, fail or are stopped. Start makes a
 * record and resumes it at once; RunDue later resumes the records whose wait is over. Both go
 * through Resume, which calls Finish when the chain is over. Finish destroys the frame but only
 * marks the record, so callers further up the stack can still read it; RunDue drops marked records
 * after its loop.
 */
#include "engine/core/SequenceRunner.h"

#include <string>
#include <utility>

#include "engine/core/EngineInternal.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SequenceState.h"

namespace engine {

SequenceRunner::SequenceRunner(Engine& engine) : engine_(engine) {}

SequenceRunner::~SequenceRunner() { Clear(); }

SequenceHandle SequenceRunner::Start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Warning(std::string("sequence not started: '") + owner.name() + "' is inactive (" + owner.typeName() +
                     ")");
        return {};
    }
    auto st = std::make_unique<SequenceState>();
    SequenceState* s = st.get();
    s->id = nextId_++;
    s->owner = Ref<Component>(&owner);
    s->object = &owner.gameObject();
    // The record owns the coroutine frame from here on, so Finish or Clear has to destroy it.
    s->root = sequence.release();
    s->root.promise().state = s;
    s->current = s->root;
    sequences_.push_back(std::move(st));
    byId_[s->id] = s;
    // Counted before Resume, which may already reach Finish and count it down again.
    ++s->object->sequenceCount;
    SequenceHandle h{s->id};
    Resume(*s);
    // Finish leaves the record in the list, so it can still be read here.
    return s->finished ? SequenceHandle{} : h;
}

void SequenceRunner::Finish(SequenceState& s) {
    s.finished = true;
    byId_.erase(s.id);
    // The object pointer is raw, so the count is touched only while the owner reference still
    // holds.
    if (s.object && s.owner &&
        ENGINE_CHECK(s.object->sequenceCount > 0, "an object's count of sequences would go below zero"))
        --s.object->sequenceCount;
    s.object = nullptr;
    // Destroyed after the id is erased: destructors of the sequence's locals may call Stop, which
    // then finds nothing.
    Sequence::Handle root = std::exchange(s.root, {});
    if (root) root.destroy();
    dirty_ = true;
}

void SequenceRunner::Resume(SequenceState& s) {
    // Resuming a finished coroutine is undefined; a sequence that got here
    // without a frame to resume ends instead.
    if (!ENGINE_CHECK(s.current && !s.current.done(), "a sequence to resume has no suspended frame")) {
        Finish(s);
        return;
    }
    s.running = true;
    // Cleared so that a wait recorded during this run is not confused with the one just served.
    s.wait = {};
    s.current.resume();
    s.running = false;
    if (s.failed) EngineInternal::ReportMissing(engine_, s.owner.get(), "sequence", s.error.c_str());
    if (s.failed || s.stopRequested || s.root.done()) {
        Finish(s);
    } else if (s.wait.kind == WaitKind::EndOfFrame) {
        // RunDue(true) serves this wait only in a later pass: one begun during pass 5 is due in
        // pass 6, one begun before pass 5 starts is due in pass 5.
        s.eofPass = eofPass_;
    }
}

void SequenceRunner::Stop(SequenceHandle handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return;
    SequenceState& s = *it->second;
    if (s.running) {
        // Stopping itself from inside: end it when it next suspends.
        s.stopRequested = true;
        return;
    }
    Finish(s);
}

void SequenceRunner::StopAll(GameObject& obj) {
    if (obj.sequenceCount <= 0) return;
    // Finish does not shrink the list, and an index stays usable if a destructor starts another
    // sequence and the list grows.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceState* s = sequences_[i].get();
        if (!s->finished && s->object == &obj) Stop({s->id});
    }
}

void SequenceRunner::StopAll(Component& owner) {
    if (owner.gameObject().sequenceCount <= 0) return;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceState* s = sequences_[i].get();
        if (!s->finished && s->owner.get() == &owner) Stop({s->id});
    }
}

void SequenceRunner::RunDue(bool endOfFrame) {
    if (endOfFrame) ++eofPass_;
    const long long frame = engine_.frameCount();
    const double time = engine_.time();
    const double realTime = engine_.unscaledTime();
    // Sequences started during this loop land past n and wait for the next call; they have already
    // run to their first wait.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceState* s = sequences_[i].get();
        if (s->finished || s->running) continue;
        if (!s->owner) {
            Stop({s->id});
            continue;
        }
        const Wait& w = s->wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame && s->eofPass < eofPass_;
        } else {
            switch (w.kind) {
                case WaitKind::Frames:
                    // Frames(3) begun on frame 10 is due on frame 13.
                    ready = frame >= w.frame + w.frames;
                    break;
                case WaitKind::ScaledSeconds:
                    // The frame test makes even Seconds(0) wait for a later frame.
                    ready = frame > w.frame && time >= w.until;
                    break;
                case WaitKind::RealSeconds:
                    ready = frame > w.frame && realTime >= w.until;
                    break;
                case WaitKind::Until:
                case WaitKind::While:
                    if (frame > w.frame) {
                        try {
                            bool v = w.condition ? w.condition() : true;
                            ready = w.kind == WaitKind::Until ? v : !v;
                        } catch (const MissingReference& e) {
                            EngineInternal::ReportMissing(engine_, s->owner.get(), "sequence condition", e.what());
                            Stop({s->id});
                            continue;
                        }
                    }
                    break;
                case WaitKind::None:
                    ready = true;
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (ready) Resume(*s);
    }
    if (dirty_) {
        std::erase_if(sequences_, [](const std::unique_ptr<SequenceState>& s) { return s->finished; });
        dirty_ = false;
    }
}

void SequenceRunner::Clear() {
    // Handles do not own their frames, so each one left is destroyed by hand.
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
    sequences_.clear();
    byId_.clear();
}

}  // namespace engine
