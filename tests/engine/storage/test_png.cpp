/*
 * Checks the PNG encoder, decoder, file helpers and row flip against images whose bytes are known
 * in advance. TestImage paints source pixels, which go out through EncodePng or WritePngFile and
 * must come back equal. RawPng calls libpng directly to produce other sample layouts, and
 * WithChunk, built on Crc and PutBE, splices a chunk into a finished PNG. The refusal tests expect
 * the output image or buffer to be empty afterwards and look for the reason in a LogCapture.
 */
#include "engine/storage/Png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "tests/engine/storage/storage_test_util.h"
#include "tests/support/LogCapture.h"

using engine::LogLevel;
using engine::RgbaImage;
using salon::testing::LogCapture;

namespace {

// Gives each channel its own formula, so swapped channels, rows or columns change the bytes. Pixel
// (2, 1) is 80, 60, 51, 253. The casts keep the low eight bits, so red wraps in wide images: x = 7
// gives 280, stored as 24. Alpha varies as well, so a dropped alpha channel shows up from 2x2 on.
RgbaImage TestImage(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    // Both factors are widened first, so the product is formed in size_t and not in int; w and h
    // must not be negative.
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows run top to bottom without padding, four bytes a pixel: in a 3-wide image pixel
            // (2, 1) starts at (1 * 3 + 2) * 4 = 20.
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 60);
            p[2] = static_cast<uint8_t>((x + y) * 17);
            p[3] = static_cast<uint8_t>(255 - x * y);
        }
    return img;
}

// Collects what libpng writes. libpng holds its address, so it must stay in place until the write
// struct is destroyed.
struct MemSink {
    std::vector<uint8_t> bytes;
};

// Writes a 2x2 PNG in the given raw format, as another program might.
std::vector<uint8_t> RawPng(int colorType, int bitDepth, bool interlaced, const std::vector<std::vector<uint8_t>>& rows,
                            const std::vector<png_color>& palette, const std::vector<uint8_t>& trnsPalette,
                            const png_color_16* trnsColor) {
    MemSink sink;
    std::vector<png_bytep> rowPtrs;
    // The row type of libpng is not const, hence the cast. The pointers borrow from rows, and
    // libpng reads a full packed row through each: 1 byte for two 1-bit pixels, 16 for two 16-bit
    // RGBA pixels. A shorter row would be read past its end.
    for (const auto& r : rows) rowPtrs.push_back(const_cast<png_bytep>(r.data()));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure by jumping back here, where setjmp
    // then returns nonzero. The sink and the row pointers are built before this point, so the
    // return still destroys them as usual.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "could not write the test PNG";
        return {};
    }
    // libpng takes plain function pointers, so the lambdas capture nothing and the sink travels as
    // the io pointer. Flushing has nothing to do for memory.
    png_set_write_fn(
        png, &sink,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* s = static_cast<MemSink*>(png_get_io_ptr(p));
            s->bytes.insert(s->bytes.end(), d, d + n);
        },
        [](png_structp) {});
    // png_write_image makes the Adam7 passes itself, so interlaced cases hand over their rows in
    // the ordinary layout.
    png_set_IHDR(png, info, 2, 2, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Transparency comes in one of two forms: alpha values by palette index, or a single key
    // colour for gray and RGB. It has to be set before png_write_info, which writes it ahead of
    // the pixels.
    if (!trnsPalette.empty() || trnsColor)
        png_set_tRNS(png, info, trnsPalette.empty() ? nullptr : trnsPalette.data(),
                     static_cast<int>(trnsPalette.size()), trnsColor);
    png_write_info(png, info);
    png_write_image(png, rowPtrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return sink.bytes;
}

TEST(Png, EncodeDecodeRoundTrip) {
    // One pixel is the smallest image. The other two differ in width and height, so mixing the two
    // up shows.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{64, 37}}) {
        RgbaImage src = TestImage(w, h);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(engine::EncodePng(src, bytes));
        RgbaImage back;
        ASSERT_TRUE(engine::DecodePng(bytes.data(), bytes.size(), back));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.rgba, src.rgba);
    }
}

// Green steps by 60 a row (0, 60, 120, 180), so a row order reversed on only one side breaks the
// comparison.
TEST(Png, FileRoundTripKeepsTopRowFirst) {
    storage_test::TempFolder tmp;
    RgbaImage src = TestImage(5, 4);
    const std::string path = tmp.File("Level.png");
    ASSERT_TRUE(engine::WritePngFile(path, src));
    // The image must be the only entry: a temporary file left beside it would fail here.
    EXPECT_EQ(tmp.List(), std::vector<std::string>{"Level.png"});
    RgbaImage back;
    ASSERT_TRUE(engine::ReadPngFile(path, back));
    EXPECT_EQ(back.rgba, src.rgba);

    LogCapture log;
    // back still holds the 5x4 image read above, so finding it empty proves that a failed read
    // clears its output.
    EXPECT_FALSE(engine::ReadPngFile(tmp.File("missing.png"), back));
    EXPECT_TRUE(back.rgba.empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"missing.png"})) << log.Dump();
}

// A file is checked before it is read: its kind and size first, then its
// signature; only the pixels are ever held in memory.
TEST(Png, FilesThatAreNoImageAreRefusedBeforeTheyAreRead) {
    storage_test::TempFolder tmp;
    const std::string huge = tmp.File("huge.png"), text = tmp.File("text.png"), fifo = tmp.File("fifo.png");
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(TestImage(4, 4), png));
    // Real PNG bytes at the front make the signature right, so only the size, stretched to 1 GiB
    // below, is left as a reason to refuse.
    storage_test::WriteText(huge, std::string(png.begin(), png.end()));
    std::filesystem::resize_file(huge, size_t{1} << 30);  // sparse: costs no disk
    // Short enough to get past the size check, so that the signature is what turns it down.
    storage_test::WriteText(text, std::string(100000, 'x'));
    // No one opens the other end, so a blocking open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // logged is a piece of the message that gives the reason, so a refusal for another reason
    // fails the case too.
    struct Case {
        std::string path, logged;
    } cases[] = {
        {huge, "bytes, more than"},          {text, "not a PNG file"},
        {fifo, "not a regular file"},  // would block a plain open
        {"/dev/zero", "not a regular file"}, {tmp.path(), "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        RgbaImage img;
        EXPECT_FALSE(engine::ReadPngFile(c.path, img));
        EXPECT_TRUE(img.rgba.empty());
        EXPECT_EQ(log.count(), 1u) << log.Dump();
        // Either level is accepted; the text is what the case pins down.
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, {c.logged}) || log.Has(engine::LogLevel::Error, {c.logged}))
            << log.Dump();
    }
}

// The heights cover a single row, which stays as it is, and an odd count, where the middle row
// keeps its place.
TEST(Png, FlipRowsReversesRowOrder) {
    for (int h : {1, 2, 3, 4}) {
        RgbaImage img = TestImage(3, h);
        const RgbaImage original = img;
        engine::FlipRows(img);
        // A row is 3 pixels of 4 bytes, hence 12. With h = 3, row 0 must equal the original's row
        // 2 and row 1 must equal itself.
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(0, std::memcmp(&img.rgba[static_cast<size_t>(y) * 12],
                                     &original.rgba[static_cast<size_t>(h - 1 - y) * 12], 12))
                << "h=" << h << " y=" << y;
        engine::FlipRows(img);
        EXPECT_EQ(img.rgba, original.rgba);
    }
}

// Narrow samples are scaled to the full range: in the 4-bit case 0x58 holds 5 and 8, which become
// 5 * 17 = 85 and 8 * 17 = 136. The 16-bit samples repeat one byte, as in 0x8080, so dropping the
// low byte and dividing by 257 both give 128, and the test does not depend on which is done.
TEST(Png, DecodesEveryColourTypeToRgba8) {
    // png_color_16 is {index, red, green, blue, gray}.
    const png_color_16 grayKey{0, 0, 0, 0, 0x80};
    // Equals the first pixel of the RGB case, so that pixel alone gets alpha 0 and the others come
    // out opaque.
    const png_color_16 rgbKey{0, 10, 20, 30, 0};
    struct Case {
        const char* name;
        int colorType;
        int bitDepth;
        bool interlaced;
        // Packed as PNG stores them, leftmost pixel in the high bits. In the 2-bit palette case
        // 0x1B is 00 01 10 11: the two pixels use indices 0 and 1, and the last four bits are
        // padding.
        std::vector<std::vector<uint8_t>> rows;
        std::vector<png_color> palette;
        // Alpha by palette index: {0, 128} makes entry 0 invisible and entry 1 half transparent.
        // It may be shorter than the palette; entries past its end are opaque.
        std::vector<uint8_t> trnsPalette;
        const png_color_16* trnsColor;
        std::vector<uint8_t> expected;  // 2x2 RGBA
    } cases[] = {
        {"gray 1-bit",
         PNG_COLOR_TYPE_GRAY,
         1,
         false,
         {{0x80}, {0x40}},
         {},
         {},
         nullptr,
         {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"gray 4-bit",
         PNG_COLOR_TYPE_GRAY,
         4,
         false,
         {{0x0F}, {0x58}},
         {},
         {},
         nullptr,
         {0, 0, 0, 255, 255, 255, 255, 255, 85, 85, 85, 255, 136, 136, 136, 255}},
        {"gray 8-bit with a key colour",
         PNG_COLOR_TYPE_GRAY,
         8,
         false,
         {{0x80, 0x10}, {0x00, 0xFF}},
         {},
         {},
         &grayKey,
         {128, 128, 128, 0, 16, 16, 16, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"gray 16-bit",
         PNG_COLOR_TYPE_GRAY,
         16,
         false,
         {{0x00, 0x00, 0xFF, 0xFF}, {0x80, 0x80, 0x20, 0x20}},
         {},
         {},
         nullptr,
         {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 32, 32, 32, 255}},
        {"gray+alpha 8-bit",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         false,
         {{10, 20, 30, 40}, {50, 60, 70, 80}},
         {},
         {},
         nullptr,
         {10, 10, 10, 20, 30, 30, 30, 40, 50, 50, 50, 60, 70, 70, 70, 80}},
        {"rgb 8-bit with a key colour",
         PNG_COLOR_TYPE_RGB,
         8,
         false,
         {{10, 20, 30, 1, 2, 3}, {4, 5, 6, 7, 8, 9}},
         {},
         {},
         &rgbKey,
         {10, 20, 30, 0, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"rgb 16-bit",
         PNG_COLOR_TYPE_RGB,
         16,
         false,
         {{0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0xFF, 0xFF, 0, 0, 0x80, 0x80},
          {0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03}},
         {},
         {},
         nullptr,
         {16, 32, 48, 255, 255, 0, 128, 255, 0, 0, 0, 255, 1, 2, 3, 255}},
        {"rgba 16-bit",
         PNG_COLOR_TYPE_RGB_ALPHA,
         16,
         false,
         {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8},
          {9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16}},
         {},
         {},
         nullptr,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"palette 2-bit with transparency",
         PNG_COLOR_TYPE_PALETTE,
         2,
         false,
         {{0x1B}, {0x40}},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}},
         {0, 128},
         nullptr,
         {255, 0, 0, 0, 0, 255, 0, 128, 0, 255, 0, 128, 255, 0, 0, 0}},
        {"palette 8-bit interlaced",
         PNG_COLOR_TYPE_PALETTE,
         8,
         true,
         {{0, 1}, {1, 0}},
         {{1, 2, 3}, {4, 5, 6}},
         {},
         nullptr,
         {1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
        {"rgba 8-bit interlaced",
         PNG_COLOR_TYPE_RGB_ALPHA,
         8,
         true,
         {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}},
         {},
         {},
         nullptr,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes =
            RawPng(c.colorType, c.bitDepth, c.interlaced, c.rows, c.palette, c.trnsPalette, c.trnsColor);
        // An empty result means RawPng has already recorded a failure, so there is nothing to
        // decode.
        ASSERT_FALSE(bytes.empty());
        RgbaImage img;
        ASSERT_TRUE(engine::DecodePng(bytes.data(), bytes.size(), img));
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(img.rgba, c.expected);
    }
}

// CRC-32 as PNG chunks use it, worked out bit by bit: it starts from all ones and is inverted at
// the end, so no input at all gives 0.
uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The mask stands in for a branch: 0 - 1 is all ones and lets the constant through, while
        // 0 - 0 is zero and leaves a plain shift.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores numbers high byte first, whatever the machine does: 100000 becomes 00 01 86 A0.
void PutBE(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// The PNG with a chunk put in after its header; `claimed` overrides the
// length the chunk states.
std::vector<uint8_t> WithChunk(const std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& data,
                               uint32_t claimed = 0) {
    // Length, type and CRC take 4 bytes each, so 7 data bytes make a chunk of 19.
    std::vector<uint8_t> chunk(12 + data.size());
    PutBE(chunk.data(), claimed ? claimed : static_cast<uint32_t>(data.size()));
    std::memcpy(&chunk[4], type, 4);
    if (!data.empty()) std::memcpy(&chunk[8], data.data(), data.size());
    // The CRC covers type and data but not the length, so a claimed length does not alter it.
    PutBE(&chunk[8 + data.size()], Crc(&chunk[4], 4 + data.size()));
    // The signature is 8 bytes and IHDR 12 + 13 = 25, so png must hold at least 33.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);  // signature and IHDR
    out.insert(out.end(), chunk.begin(), chunk.end());
    // With a claimed length the rest of the image is left off and the bytes end with the chunk, so
    // nothing backs up the claim.
    if (claimed == 0) out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// Chunks that only describe the image are skipped unread: neither their
// size nor what they unpack to costs memory, and the pixels come out.
TEST(Png, DescriptiveChunksAreSkipped) {
    const RgbaImage src = TestImage(40, 30);
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::EncodePng(src, png));
    // Deflated zeros that unpack to 64 MB.
    std::vector<uint8_t> zeros(size_t{64} << 20, 0);
    // packed works both ways: it goes in as the room in the buffer, enough for any input of this
    // size, and comes out as the length used.
    uLongf packed = compressBound(zeros.size());
    std::vector<uint8_t> bomb(packed);
    ASSERT_EQ(compress2(bomb.data(), &packed, zeros.data(), zeros.size(), 9), Z_OK);
    bomb.resize(packed);
    // A zTXt chunk is a keyword, a NUL, compression method 0 and then the deflated text. The iCCP
    // data below has the same shape, with a profile name in front.
    std::vector<uint8_t> zText = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    zText.insert(zText.end(), bomb.begin(), bomb.end());
    std::vector<uint8_t> icc = {'p', 0, 0};
    icc.insert(icc.end(), bomb.begin(), bomb.end());
    // A lower-case first letter marks a chunk that decoders may ignore. The sPLT data is no
    // complete palette, so even a broken optional chunk must not cost the image.
    for (const auto& [type, data] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
             {"zTXt", zText}, {"iCCP", icc}, {"tEXt", {'a', 0, 'b'}}, {"vpAg", {9, 9}}, {"sPLT", {0xff}}}) {
        SCOPED_TRACE(type);
        const std::vector<uint8_t> bytes = WithChunk(png, type, data);
        RgbaImage back;
        ASSERT_TRUE(engine::DecodePng(bytes.data(), bytes.size(), back));
        EXPECT_EQ(back.rgba, src.rgba);
    }
}

TEST(Png, DamagedDataFailsCleanly) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(engine::EncodePng(TestImage(40, 30), good));
    // The IHDR chunk starts at byte 8: length, "IHDR", width, height, ..., CRC.
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = good;
        PutBE(&b[16], w);
        PutBE(&b[20], h);
        PutBE(&b[29], Crc(&b[12], 17));
        return b;
    };
    // XOR with a nonzero value always changes the byte, and the CRC is not repaired. An offset of
    // size - 20 reaches back past the 12-byte end chunk and the 4-byte CRC before it.
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> b = good;
        b[at] ^= 0x5A;
        return b;
    };
    // The large sizes stand in the header only. At 4 bytes a pixel, 100000 x 100000 would need 40
    // GB and 8192 x 8192 would need 256 MiB.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut inside the pixels", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"missing the end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"damaged header", flipped(18)},
        {"damaged pixel data", flipped(good.size() - 20)},
        {"absurd size", withSize(100000, 100000)},
        {"zero size", withSize(0, 10)},
        {"more pixels than a screen", withSize(8192, 8192)},
        // 76 bytes whose text chunk claims a gigabyte: refused from its
        // header, before anything is allocated for it.
        {"a chunk claiming a gigabyte", WithChunk(good, "tEXt", std::vector<uint8_t>(7, 'x'), 0x40000000)},
        {"an unknown critical chunk", WithChunk(good, "QQQQ", {1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Starts out filled, so the checks below show that a failed decode clears both size and
        // pixels.
        RgbaImage img = TestImage(2, 2);
        EXPECT_FALSE(engine::DecodePng(c.bytes.data(), c.bytes.size(), img));
        EXPECT_EQ(img.width, 0);
        EXPECT_TRUE(img.rgba.empty());
        EXPECT_EQ(log.count(), 1u) << log.Dump();
        EXPECT_TRUE(log.Has(LogLevel::Error, {"cannot decode PNG"})) << log.Dump();
    }
}

TEST(Png, EncodeRefusesInconsistentImages) {
    RgbaImage wrongSize = TestImage(4, 4);
    // Leaves 63 bytes where 4 x 4 pixels need 64.
    wrongSize.rgba.pop_back();
    RgbaImage empty;
    for (const RgbaImage* img : {&wrongSize, &empty}) {
        LogCapture log;
        // Holds stale bytes, so a refusal has to empty the buffer and not merely leave it alone.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(engine::EncodePng(*img, out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(log.Has(LogLevel::Error, {"cannot encode PNG"})) << log.Dump();
    }
}

}  // namespace
