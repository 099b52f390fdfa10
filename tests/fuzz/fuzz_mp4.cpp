// The MP4 index reader, fed any bytes: from memory and from a file it gives
// the same answer, and what it vouches for is a video the player can time:
// a size in bounds, a rate in bounds, pictures in order from the start. The
// input is also read as a file that goes on in zeros for another megabyte,
// so an index whose pictures were cut off still reaches the timing code.

#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Mp4Facts.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/MemFile.h"

namespace {

void CheckFacts(const engine::VideoFacts& f) {
    FUZZ_CHECK(f.width > 0 && f.height > 0 && f.width <= 8192 && f.height <= 8192);
    FUZZ_CHECK(f.frameRate > 0.5 && f.frameRate < 1000);
    FUZZ_CHECK(f.duration > 0);
    FUZZ_CHECK(!f.pictureTimes.empty() && f.pictureTimes.front() == 0);
    for (size_t i = 1; i < f.pictureTimes.size(); ++i) FUZZ_CHECK(f.pictureTimes[i] >= f.pictureTimes[i - 1]);
    FUZZ_CHECK(f.soundSeconds >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::VideoFacts facts;
    std::string why;
    const bool vouched = engine::ReadMp4Facts(data, size, facts, why);
    FUZZ_CHECK(vouched || !why.empty());
    if (vouched) CheckFacts(facts);

    fuzz::MemFile file(data, size);
    if (file.ok()) {
        engine::VideoFacts fromFile;
        std::string whyFile;
        FUZZ_CHECK(engine::ReadMp4File(file.path(), fromFile, whyFile) == vouched);
        FUZZ_CHECK(fromFile.pictureTimes == facts.pictureTimes && fromFile.duration == facts.duration);
    }

    const uint64_t padded = size + (1u << 20);
    engine::VideoFacts longer;
    const bool vouchedLonger = engine::ReadMp4Facts(
        [data, size, padded](uint64_t offset, void* into, size_t n) {
            if (offset > padded || n > padded - offset) return false;
            auto* out = static_cast<uint8_t*>(into);
            std::memset(out, 0, n);
            if (offset < size) std::memcpy(out, data + offset, std::min<uint64_t>(n, size - offset));
            return true;
        },
        padded, longer, why);
    if (vouchedLonger) CheckFacts(longer);
    return 0;
}
