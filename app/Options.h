#pragma once
// The salon command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace salon {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool noRender = false;
    std::string dataDir;           // empty: the default data folder
    std::optional<uint64_t> seed;  // empty: seeded from the clock
    float fixedDt = 0.0f;          // 0: real frame time
    std::string scene;             // empty: the first scene
    int level = 0;                 // 0: the stored level
    double quitAfter = -1.0;       // < 0: run until closed
    std::string trace;
    std::string record;
    std::string replay;
    std::string screenshot;
    std::string levels;    // empty: the level file shipped with the game
    int width = 0, height = 0;  // --size; 0: the window's default
    std::string storyboard;     // folder for the pictures of the play's moments; empty: none
    std::string autoplay;  // empty: off
    std::string ads;       // "house" or "off"; empty: the data folder's setting, else house
};

struct ParseResult {
    Options options;
    bool ok = true;
    std::string error;  // one line, when !ok
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// The data folder's ad setting: the file `ads` holds "house" or "off". An
// absent file means house; anything else is reported in `warning` (one
// line) and means house too.
bool ReadAdsSetting(const std::string& dataDir, std::string& warning);

}  // namespace salon
