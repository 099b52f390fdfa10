// The level file reader, fed any text: it either gives ten levels whose
// values are all in range, or one printable line that names the file and
// the line.

#include <cstdint>
#include <string_view>

#include "content/levels/LevelData.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    salon::LevelTable table;
    std::string error;
    if (salon::ParseLevelTable(text, "fuzz.txt", table, error)) {
        FUZZ_CHECK(table.levels.size() == static_cast<size_t>(salon::kLevelCount));
        for (int n = 1; n <= salon::kLevelCount; ++n) {
            const salon::LevelData* d = table.Find(n);
            FUZZ_CHECK(d != nullptr && d->level == n);
            FUZZ_CHECK(d->customers >= 1 && d->customers <= 50);
            FUZZ_CHECK(d->minimumAccuracy >= 0 && d->minimumAccuracy <= 100);
            FUZZ_CHECK(d->optimalTime >= 0 && d->optimalTime <= 3600);
            FUZZ_CHECK(d->customerTime >= 10 && d->customerTime <= 3600);
            FUZZ_CHECK(d->chairs >= 1 && d->chairs <= 4);
            FUZZ_CHECK(d->hairDensity >= 0.1f && d->hairDensity <= 4);
        }
    } else {
        FUZZ_CHECK(table.levels.empty());
        FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0);
        FUZZ_CHECK(engine::IsPrintable(error));
        // A message quotes at most a short piece of the input.
        FUZZ_CHECK(error.size() < 600);
    }
    return 0;
}
