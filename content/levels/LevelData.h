#pragma once
// The tunable numbers of each level, read from a text file that designers
// edit: how many customers come, the accuracy a haircut needs, the reference
// time for the coin award, the clock per customer, how many chairs the salon
// has and how dense the hair is.
//
// The file is a list of sections, one per level:
//
//   # comment
//   [level 3]
//   customers        = 2
//   minimum accuracy = 65     # percent
//   optimal time     = 150    # seconds
//   customer time    = 150    # seconds on the clock per customer
//   chairs           = 2
//   hair density     = 1.0    # multiplier of the hair pieces per style
//
// Every level from 1 to the last must appear once, with every key. Anything
// else is an error that names the file, the line and what was wrong.

#include <string>
#include <string_view>
#include <vector>

namespace salon {

class LevelManager;

struct LevelData {
    int level = 0;
    int customers = 1;
    float minimumAccuracy = 0.0f;
    float optimalTime = 0.0f;
    float customerTime = 150.0f;
    int chairs = 1;
    float hairDensity = 1.0f;
    int line = 0;  // where the level's section begins, for messages
};

struct LevelTable {
    std::string file;
    std::vector<LevelData> levels;  // levels[i].level == i + 1

    // The data of a level, or null when the table has no such level.
    const LevelData* Find(int level) const;
};

// The number of levels the game has.
inline constexpr int kLevelCount = 10;

// Parses the text of a level file. On failure returns false and sets `error`
// to "<file>:<line>: <what was wrong>"; `out` is then left empty.
bool ParseLevelTable(std::string_view text, std::string_view fileName, LevelTable& out, std::string& error);
// Reads and parses a level file.
bool LoadLevelTable(const std::string& path, LevelTable& out, std::string& error);

// The level file shipped with the game.
std::string DefaultLevelFile();

// Puts a level's numbers into its level script.
void ApplyLevelData(const LevelData& data, LevelManager& level);

}  // namespace salon
