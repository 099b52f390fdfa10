// The input replay reader, fed any file: it plays frames until the end or a
// fault, reports a fault as one printable "file:line: what", and every frame
// it reads writes back as a line that reads back the same.

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/MemFile.h"

namespace {

// One engine for the whole run, with only the input service: it takes each
// fed frame, so nothing piles up from one input to the next.
engine::Engine* TheEngine() {
    static engine::Engine* e = [] {
        auto* engine = new engine::Engine;
        engine->Add<engine::InputSystem>(*engine);
        return engine;
    }();
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    TheEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MemFile file(data, size);
    if (!file.ok()) return 0;
    engine::InputReplayer replay;
    const bool opened = replay.Open(file.path());
    long long frames = 0;
    while (replay.Next()) {
        ++frames;
        // What the recorder would write for this frame reads back to itself.
        const std::string line = engine::InputRecorder::FormatFrame(replay.frame(), replay.dt());
        engine::InputFrame again;
        float dt = 0;
        std::string what;
        FUZZ_CHECK(engine::InputReplayer::ParseFrame(line, again, dt, what));
        FUZZ_CHECK(engine::InputRecorder::FormatFrame(again, dt) == line);
        TheEngine()->Step(0.02f);
    }
    FUZZ_CHECK(replay.exhausted());
    FUZZ_CHECK(frames == replay.framesRead());
    FUZZ_CHECK(frames <= static_cast<long long>(size));
    FUZZ_CHECK(opened || frames == 0);
    if (!replay.error().empty()) {
        FUZZ_CHECK(replay.error().rfind(file.path() + ":", 0) == 0);
        FUZZ_CHECK(engine::IsPrintable(replay.error()));
    }
    return 0;
}
