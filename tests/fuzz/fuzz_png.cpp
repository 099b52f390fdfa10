// The PNG decoder, fed any bytes: from memory and from a file it gives the
// same answer, an image it gives is within the bounds and encodes and
// decodes back to itself, and nothing it allocates depends on what a chunk
// claims (the run's malloc limit catches that).

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Png.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/MemFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::RgbaImage image;
    const bool decoded = engine::DecodePng(data, size, image);

    fuzz::MemFile file(data, size);
    if (file.ok()) {
        engine::RgbaImage fromFile;
        FUZZ_CHECK(engine::ReadPngFile(file.path(), fromFile) == decoded);
        FUZZ_CHECK(fromFile.width == image.width && fromFile.height == image.height);
        FUZZ_CHECK(fromFile.rgba == image.rgba);
    }
    if (!decoded) {
        FUZZ_CHECK(image.width == 0 && image.height == 0 && image.rgba.empty());
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.width <= 8192 && image.height <= 8192);
    FUZZ_CHECK(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) <= (size_t{1} << 25));
    FUZZ_CHECK(image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);

    std::vector<uint8_t> encoded;
    FUZZ_CHECK(engine::EncodePng(image, encoded));
    engine::RgbaImage back;
    FUZZ_CHECK(engine::DecodePng(encoded.data(), encoded.size(), back));
    FUZZ_CHECK(back.width == image.width && back.height == image.height && back.rgba == image.rgba);
    return 0;
}
