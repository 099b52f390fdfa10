#pragma once
// PNG files: the result screenshot is written as one and read back into a
// texture. Pixels are 8-bit RGBA with row 0 the top row, as in the file;
// OpenGL reads the framebuffer bottom-up, so captures go through FlipRows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Encodes an RGBA8 image. False with a log line when the image is empty or
// its pixel buffer does not match its size.
bool EncodePng(const RgbaImage& image, std::vector<uint8_t>& out);
// Decodes a PNG of any colour type and bit depth into RGBA8. A damaged or
// truncated file gives false with a log line and leaves out empty.
bool DecodePng(const uint8_t* data, size_t size, RgbaImage& out);

// Writes a PNG file as a whole (temporary file, then rename).
bool WritePngFile(const std::string& fullPath, const RgbaImage& image);
bool ReadPngFile(const std::string& fullPath, RgbaImage& out);

// Reverses the row order in place (bottom-up framebuffer to top-down image).
void FlipRows(RgbaImage& image);

}  // namespace engine
