// The PNG decoder, fed any bytes: from memory and from a file it gives the
// same answer, an image it gives is within the bounds and encodes and
// decodes back to itself, and nothing it allocates depends on what a chunk
// claims (the run's malloc limit catches that).

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Png.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/MemFile.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// libpng is not built for coverage, so the fuzzer cannot see past its CRC
// checks; after each mutation the chunk checksums are made right again, so
// most mutants reach the chunk and pixel code.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                                (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
        if (length > size - at - 12) break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, data + at + 4, 4 + length));
        uint8_t* out = data + at + 8 + length;
        out[0] = static_cast<uint8_t>(crc >> 24);
        out[1] = static_cast<uint8_t>(crc >> 16);
        out[2] = static_cast<uint8_t>(crc >> 8);
        out[3] = static_cast<uint8_t>(crc);
        at += 12 + length;
    }
    return size;
}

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
