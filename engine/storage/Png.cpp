#include "engine/storage/Png.h"

#include <png.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

// Larger images are refused before anything is allocated for them: a damaged
// header must not make us allocate gigabytes. The pixel bound holds an 8K
// screen (7680 x 4320), the largest capture the game makes.
constexpr png_uint_32 kMaxSide = 8192;
constexpr size_t kMaxPixels = size_t{1} << 25;
// libpng buffers each chunk other than the pixel data whole, and inflates
// compressed text and colour profiles into memory: without a bound a chunk
// header claiming a gigabyte is a gigabyte allocated. Nothing the game reads
// needs more than a colour palette.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 64;
// A file a little larger than the biggest image stored uncompressed.
constexpr size_t kMaxFileBytes = kMaxPixels * 4 + (size_t{16} << 20);

// Chunks that describe the image (text, colour profiles, times, physical
// size, suggested palettes, Exif). The pixels come out the same without
// them, so they are skipped unread.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
    "sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

// libpng reports errors through a callback that must not return; it jumps
// back to the setjmp in the function that drives libpng. That function and
// every callback keep no objects with destructors alive across the jump, so
// nothing is skipped; all C++ state lives in the callers, and the libpng
// structures are freed by a guard there.
struct PngErrors {
    char message[256] = {};
};

void OnError(png_structp png, png_const_charp msg) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    if (errors && msg) {
        std::strncpy(errors->message, msg, sizeof errors->message - 1);
        errors->message[sizeof errors->message - 1] = '\0';
    }
    png_longjmp(png, 1);
}

// Warnings (odd colour profiles, bad ancillary CRCs) do not stop decoding.
void OnWarning(png_structp, png_const_charp) {}

// ---- Decoding ----

// Where the encoded bytes come from: a buffer in memory or an open file.
struct ReadSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::FILE* file = nullptr;

    size_t Read(uint8_t* out, size_t n) {
        if (file) return std::fread(out, 1, n, file);
        n = std::min(n, size - pos);
        if (n) std::memcpy(out, data + pos, n);
        pos += n;
        return n;
    }
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (src->Read(out, n) != n) png_error(png, "the data ends early (truncated file)");
}

struct ReadGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Reads the header and sets up the conversion to RGBA8. Returns the size, or
// false after an error jump.
bool ReadHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxAncillaryChunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                static_cast<int>(sizeof kSkippedChunks / 5));
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (static_cast<size_t>(width) * height > kMaxPixels)
        png_error(png, "the image has more pixels than a screen capture can");
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!hasTrns &&
        (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_PALETTE))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unsupported pixel layout");
    return true;
}

// Reads the pixels into the prepared rows and checks the rest of the file.
bool ReadPixels(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// ---- Encoding ----

struct WriteSink {
    std::vector<uint8_t>* out;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* sink = static_cast<WriteSink*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        sink->out->insert(sink->out->end(), data, data + n);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Jump only outside the handler: leaving a catch block by longjmp would
    // leak the exception.
    if (!ok) png_error(png, "out of memory");
}

void FlushBytes(png_structp) {}

struct WriteGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteGuard() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool WriteAll(png_structp png, png_infop info, const RgbaImage& image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are encoded on the main thread at hand-in, so speed beats
    // the last per cent of size: fast deflate over the "up" filter is about
    // three times quicker than the defaults for a few per cent more bytes.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_FILTERED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Each returns "" on success, else why it failed.
std::string Encode(const RgbaImage& image, std::vector<uint8_t>& out) {
    out.clear();
    if (image.width <= 0 || image.height <= 0 || static_cast<png_uint_32>(image.width) > kMaxSide ||
        static_cast<png_uint_32>(image.height) > kMaxSide ||
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) > kMaxPixels)
        return "the image size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " is empty or too large";
    const size_t stride = static_cast<size_t>(image.width) * 4;
    if (image.rgba.size() != stride * static_cast<size_t>(image.height))
        return "the pixel buffer holds " + std::to_string(image.rgba.size()) + " bytes, a " +
               std::to_string(image.width) + "x" + std::to_string(image.height) + " RGBA image needs " +
               std::to_string(stride * static_cast<size_t>(image.height));
    PngErrors errors;
    WriteGuard g;
    g.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnError, OnWarning);
    if (g.png) g.info = png_create_info_struct(g.png);
    if (!g.png || !g.info) return "out of memory";
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(image.rgba.data() + y * stride);
    WriteSink sink{&out};
    png_set_write_fn(g.png, &sink, WriteBytes, FlushBytes);
    if (!WriteAll(g.png, g.info, image, rows.data())) {
        out.clear();
        return errors.message;
    }
    return {};
}

std::string Decode(ReadSource& src, RgbaImage& out) {
    out = RgbaImage{};
    // The signature is checked before libpng sees a byte, so a file that is
    // not a PNG costs eight bytes.
    uint8_t signature[8];
    if (src.Read(signature, sizeof signature) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
        return "the data is not a PNG file";
    PngErrors errors;
    ReadGuard g;
    g.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnError, OnWarning);
    if (g.png) g.info = png_create_info_struct(g.png);
    if (!g.png || !g.info) return "out of memory";
    png_set_read_fn(g.png, &src, ReadBytes);
    png_set_sig_bytes(g.png, 8);
    png_uint_32 width = 0, height = 0;
    if (!ReadHeader(g.png, g.info, width, height)) return errors.message;
    RgbaImage image;
    std::vector<png_bytep> rows;
    const size_t stride = static_cast<size_t>(width) * 4;
    try {
        image.rgba.resize(stride * height);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return "out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " image";
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.rgba.data() + y * stride;
    if (!ReadPixels(g.png, rows.data())) return errors.message;
    out = std::move(image);
    return {};
}

}  // namespace

bool EncodePng(const RgbaImage& image, std::vector<uint8_t>& out) {
    std::string why = Encode(image, out);
    if (why.empty()) return true;
    Log::Error("cannot encode PNG: " + why);
    return false;
}

bool DecodePng(const uint8_t* data, size_t size, RgbaImage& out) {
    ReadSource src;
    src.data = data;
    src.size = data ? size : 0;
    std::string why = Decode(src, out);
    if (why.empty()) return true;
    Log::Error("cannot decode PNG: " + why);
    return false;
}

bool WritePngFile(const std::string& fullPath, const RgbaImage& image) {
    std::vector<uint8_t> bytes;
    std::string why = Encode(image, bytes);
    if (!why.empty()) {
        Log::Error("cannot write the image " + fullPath + ": " + why);
        return false;
    }
    return WriteFileAtomically(fullPath, bytes.data(), bytes.size());
}

bool ReadPngFile(const std::string& fullPath, RgbaImage& out) {
    out = RgbaImage{};
    std::string why;
    const int fd = OpenRegularFile(fullPath, kMaxFileBytes, why);
    if (fd < 0) {
        Log::Warning("cannot read the image " + fullPath + ": " + why);
        return false;
    }
    // Decoded as it is read: only the pixels are ever held in memory.
    ReadSource src;
    src.file = ::fdopen(fd, "rb");
    if (!src.file) {
        ::close(fd);
        Log::Warning("cannot read the image " + fullPath + ": out of memory");
        return false;
    }
    why = Decode(src, out);
    std::fclose(src.file);
    if (!why.empty()) {
        Log::Error("cannot read the image " + fullPath + ": " + why);
        return false;
    }
    return true;
}

void FlipRows(RgbaImage& image) {
    if (image.width <= 0 || image.height <= 1) return;
    const size_t stride = static_cast<size_t>(image.width) * 4;
    if (image.rgba.size() < stride * static_cast<size_t>(image.height)) return;
    uint8_t* top = image.rgba.data();
    uint8_t* bottom = image.rgba.data() + stride * static_cast<size_t>(image.height - 1);
    while (top < bottom) {
        std::swap_ranges(top, top + stride, bottom);
        top += stride;
        bottom -= stride;
    }
}

}  // namespace engine
