// Paints the game's icon at the sizes a desktop asks for and writes each as
// a PNG: make_icons <pixels> <file> [<pixels> <file> ...]. The build runs it
// for the hicolor theme's sizes.
#include <cstdio>
#include <string>

#include "content/screen/Sprites.h"
#include "engine/core/NumberParse.h"
#include "engine/render/Texture.h"
#include "engine/storage/Png.h"

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: make_icons <pixels> <file> [<pixels> <file> ...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        int pixels = 0;
        if (!engine::ParseNumber(std::string(argv[i]), pixels) || pixels < 1 || pixels > 4096) {
            std::fprintf(stderr, "make_icons: '%s' is not a size from 1 to 4096 pixels\n", argv[i]);
            return 2;
        }
        const auto texture = salon::content::AppIconTexture(pixels);
        engine::RgbaImage image;
        image.width = texture->width();
        image.height = texture->height();
        image.rgba = texture->pixels();
        engine::FlipRows(image);  // the texture's row 0 is the bottom one
        if (!engine::WritePngFile(argv[i + 1], image)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
