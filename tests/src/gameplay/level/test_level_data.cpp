// The level data file: the shipped file loads, its numbers reach the level
// script, and every kind of bad data is refused with the file, the line and
// what was wrong.

#include <gtest/gtest.h>

#include <string>

#include "content/levels/LevelData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/gameplay/LevelManager.h"

namespace salon {
namespace {

// A valid file of ten levels, with `replace` substituted for the line of
// level `level` that begins with `key` (an empty replacement drops it).
std::string File(int level = 0, const std::string& key = "", const std::string& replace = "") {
    std::string text = "# test levels\n";
    for (int n = 1; n <= kLevelCount; ++n) {
        text += "[level " + std::to_string(n) + "]\n";
        for (const std::string line : {"customers = 2", "minimum accuracy = 60", "optimal time = 200",
                                       "customer time = 150", "chairs = 2", "hair density = 1.0"}) {
            // A prefix test, so the key must be long enough to pick one line: "customers" and
            // "customer time" each match once, while "customer" would replace both. The default
            // level 0 matches no section and leaves the file unchanged.
            if (n == level && line.rfind(key, 0) == 0) {
                if (!replace.empty()) text += replace + "\n";
            } else {
                text += line + "\n";
            }
        }
    }
    return text;
}

TEST(LevelData, TheShippedFileLoadsEveryLevel) {
    LevelTable table;
    std::string error;
    ASSERT_TRUE(LoadLevelTable(DefaultLevelFile(), table, error)) << error;
    ASSERT_EQ(table.levels.size(), static_cast<size_t>(kLevelCount));
    for (int n = 1; n <= kLevelCount; ++n) {
        const LevelData* d = table.Find(n);
        ASSERT_NE(d, nullptr) << n;
        // Checks the shipped customers and chairs together, since each number can be in range
        // while the pair still cannot be played.
        EXPECT_TRUE(LevelManager::CanSeat(n, d->customers, d->chairs)) << n;
    }
}

TEST(LevelData, ValuesReachTheLevelScript) {
    LevelTable table;
    std::string error;
    // The replaced line has odd spacing, capitals and a trailing comment, so the test also shows
    // that none of these change the key or the value.
    ASSERT_TRUE(ParseLevelTable(File(4, "minimum", "  Minimum   Accuracy = 72.5  # percent"), "t.txt", table, error))
        << error;
    const LevelData* d = table.Find(4);
    ASSERT_NE(d, nullptr);
    // The echo setting is shared by the whole process, so it is switched back on below. Only
    // non-fatal checks stand in between, so a failed one cannot skip that step.
    engine::Log::SetEcho(false);
    engine::Engine e;
    engine::GameObject* obj = e.CreateObject("Level4");
    // Kept inactive so that the level script does not start; this scene has no manager, and only
    // the copying of values is under test.
    obj->SetActive(false);
    auto* level = obj->AddComponent<LevelManager>();
    ApplyLevelData(*d, *level);
    EXPECT_EQ(level->totalCustomers, 2);
    EXPECT_FLOAT_EQ(level->MinimumAccuracy, 72.5f);
    EXPECT_FLOAT_EQ(level->OptimalTime, 200.0f);
    EXPECT_FLOAT_EQ(level->customerTime, 150.0f);
    engine::Log::SetEcho(true);
    EXPECT_EQ(d->chairs, 2);
    EXPECT_FLOAT_EQ(d->hairDensity, 1.0f);
}

TEST(LevelData, BadDataNamesTheFileTheLineAndTheFault) {
    struct Case {
        std::string text;
        std::string expect;  // a part of the message
    };
    // Line numbers: line 1 is the comment, each level takes 7 lines.
    const Case cases[] = {
        {File(1, "customers", "customers = two"), "levels.txt:3: customers must be a whole number"},
        {File(1, "customers", "customers = 0"), "levels.txt:3: customers must be"},
        {File(2, "minimum", "minimum accuracy = 120"), "levels.txt:11: minimum accuracy must be a percentage"},
        {File(2, "optimal", "optimal time = -3"), "levels.txt:12: optimal time must be"},
        {File(2, "customer time", "customer time = 0"), "levels.txt:13: customer time must be"},
        {File(2, "chairs", "chairs = 9"), "levels.txt:14: chairs must be a whole number from 1 to 4"},
        {File(2, "hair", "hair density = nan"), "levels.txt:15: hair density must be"},
        {File(3, "chairs", "colour = red"), "levels.txt:21: unknown key 'colour'"},
        {File(3, "chairs", "chairs 2"), "levels.txt:21: expected 'key = value'"},
        {File(3, "chairs", "customers = 3"), "levels.txt:21: 'customers' is given twice for level 3"},
        {File(3, "chairs", ""), "level 3 (from line 16) has no 'chairs'"},
        {File(10, "customers", "[level 4]"), "levels.txt:66: level 4 is given twice (first at line 23)"},
        {File(10, "customers", "[level 11]"), "levels.txt:66: the level number must be"},
        {File(10, "customers", "[stage 10"), "levels.txt:66: a section header must end with ']'"},
        {"customers = 1\n", "levels.txt:1: a value comes before the first '[level N]' section"},
        {"[level 1]\ncustomers = 1\nminimum accuracy = 1\noptimal time = 1\ncustomer time = 60\nchairs = 1\n"
         "hair density = 1\n",
         "level 2 is missing"},
        // Every value has a range that keeps the level playable and the
        // clock finite, and the error states it.
        {File(2, "customer time", "customer time = 1e38"),
         "levels.txt:13: customer time must be a number of seconds from 10 to 3600 (an hour), got '1e38'"},
        {File(2, "customer time", "customer time = 1e-45"), "levels.txt:13: customer time must be"},
        {File(2, "customer time", "customer time = 9.99"), "levels.txt:13: customer time must be"},
        {File(2, "customers", "customers = 51"), "levels.txt:10: customers must be a whole number from 1 to 50"},
        {File(2, "customers", "customers = 99999999999"), "levels.txt:10: customers must be"},
        {File(2, "optimal", "optimal time = 3601"), "levels.txt:12: optimal time must be a number of seconds from 0"},
        {File(2, "hair", "hair density = 0.01"), "levels.txt:15: hair density must be a number from 0.1 to 4"},
        {File(2, "minimum", "minimum accuracy = 0x10"), "levels.txt:11: minimum accuracy must be"},
        {File(2, "minimum", "minimum accuracy = +50"), "levels.txt:11: minimum accuracy must be"},
        // Quoted input is escaped: control bytes and broken UTF-8 never
        // reach the terminal, well-formed characters do.
        {File(3, "chairs", "chairs = \x1b[2J\xff"), "levels.txt:21: chairs must be a whole number from 1 to 4, got "
                                                      "'\\x1B[2J\\xFF'"},
        {File(3, "chairs", "stühle\x07 = 2"), "levels.txt:21: unknown key 'stühle\\x07'"},
        // After level 1 several customers need two chairs.
        {File(6, "chairs", "chairs = 1"), "levels.txt:37: level 6 brings 2 customers but has only 1 chair"},
    };
    // Each case gets its own table and error text, so nothing left by one case can satisfy the
    // next.
    for (const Case& c : cases) {
        LevelTable table;
        std::string error;
        EXPECT_FALSE(ParseLevelTable(c.text, "content/levels.txt", table, error)) << c.expect;
        // The path passed in has a folder in front, while most expectations begin at
        // "levels.txt:". A substring search accepts that and lets a case pin only the part of the
        // message it cares about.
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
        // A refused file leaves no levels behind, even when the fault is in level 10 and the nine
        // before it were valid.
        EXPECT_TRUE(table.levels.empty());
    }
}

// The counterpart of the level 6 case above: two customers with one chair are refused there but
// allowed in level 1, where every customer uses chair 0.
TEST(LevelData, LevelOneMaySeatSeveralCustomersAtOneChair) {
    LevelTable table;
    std::string error;
    EXPECT_TRUE(ParseLevelTable(File(1, "chairs", "chairs = 1"), "t.txt", table, error)) << error;
}

TEST(LevelData, AByteOrderMarkAndWindowsLineEndsAreAccepted) {
    std::string text = "\xEF\xBB\xBF" + File();
    // Inserting the carriage return pushes the newline to at + 1, so the search resumes at at + 2.
    // The first newline is at 16, moves to 17, and the search goes on from 18; resuming at 17
    // would find the same newline forever.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    LevelTable table;
    std::string error;
    EXPECT_TRUE(ParseLevelTable(text, "t.txt", table, error)) << error;
    EXPECT_EQ(table.levels.size(), static_cast<size_t>(kLevelCount));
}

TEST(LevelData, AMissingFileIsNamed) {
    LevelTable table;
    std::string error;
    EXPECT_FALSE(LoadLevelTable("/nonexistent/levels.txt", table, error));
    // Compared in full, so the path, the message and the system's own reason must all be there.
    EXPECT_EQ(error, "/nonexistent/levels.txt: the level file cannot be read: No such file or directory");
    // A folder or a device in the file's place is refused before it is read.
    for (const char* notAFile : {"/tmp", "/dev/zero"}) {
        // /dev/zero never reaches an end, so a loader that read first and checked afterwards would
        // not return.
        EXPECT_FALSE(LoadLevelTable(notAFile, table, error)) << notAFile;
        // The wording after "it is" depends on what was found, so only the common part is matched.
        EXPECT_NE(error.find("the level file cannot be read: it is"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace salon
