/*
 * Exercises DataFolder against a real temporary folder: setting it up, keeping names inside it,
 * reading and writing whole files, surviving a killed writer and choosing the default path.
 * DataFolder is used through static calls that share one current path, so the fixture points it at
 * a new "data" folder before each test. The crash tests fork real processes, because leftovers are
 * told apart by whether the process id in their name is still running. Results are checked both
 * through DataFolder and directly on disk.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/engine/storage/storage_test_util.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::LogLevel;
using salon::testing::LogCapture;
using storage_test::TempFolder;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

class DataFolderTest : public testing::Test {
protected:
    // "data" sits one level below the temporary folder, so a test can also see anything that lands
    // beside it.
    void SetUp() override { ASSERT_TRUE(DataFolder::Init(tmp.File("data"))); }
    TempFolder tmp;
};

TEST_F(DataFolderTest, InitCreatesNestedFolderAndFailsCleanlyWhenBlocked) {
    // The trailing slash must be gone from the stored path, or joined names would hold a double
    // one.
    EXPECT_TRUE(DataFolder::Init(tmp.File("a/b/c/")));
    EXPECT_EQ(DataFolder::path(), tmp.File("a/b/c"));
    EXPECT_TRUE(fs::is_directory(tmp.File("a/b/c")));

    // A plain file stands where a parent folder is needed, so the folder cannot be created.
    storage_test::WriteText(tmp.File("plain"), "x");
    LogCapture log;
    EXPECT_FALSE(DataFolder::Init(tmp.File("plain/sub")));
    EXPECT_EQ(log.count(), 1u) << log.Dump();
    EXPECT_TRUE(log.Has(LogLevel::Error, {"cannot create the data folder", "plain/sub"})) << log.Dump();
    // The failed Init also drops the path set by the successful one above, so later calls cannot
    // go on writing to the earlier folder.
    EXPECT_EQ(DataFolder::path(), "");
    EXPECT_EQ(DataFolder::Resolve("Level.png"), "");
}

TEST_F(DataFolderTest, ResolveKeepsNamesInsideTheFolder) {
    const std::string base = DataFolder::path();
    // Dots are judged by whole path component: "a..b" and "..hidden" are ordinary names, while
    // ".." is refused even where "sub/.." would stay inside. Names that end in a folder rather
    // than a file are refused too. The last case passes its length so that the zero byte stays in
    // the string.
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {"Level.png", true},
        {"sub/screenshot.png", true},
        {"./Level.png", true},
        {"a..b", true},
        {"..hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../outside.txt", false},
        {"sub/../../outside.txt", false},
        {"sub/..", false},
        {".", false},
        {"./", false},
        {"sub/", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        // A new capture for each name, so the count of zero speaks for this case alone.
        LogCapture log;
        std::string full = DataFolder::Resolve(c.name);
        if (c.accepted) {
            // An accepted name is appended unchanged: "./Level.png" gives base + "/./Level.png".
            EXPECT_EQ(full, base + "/" + c.name) << c.name;
            EXPECT_EQ(log.count(), 0u) << c.name;
        } else {
            EXPECT_EQ(full, "") << c.name;
            EXPECT_TRUE(log.Has(LogLevel::Error, {"refused data file name"})) << c.name;
            std::vector<uint8_t> out;
            EXPECT_FALSE(DataFolder::WriteAllBytes(c.name, Bytes("x"))) << c.name;
            EXPECT_FALSE(DataFolder::ReadAllBytes(c.name, out)) << c.name;
            EXPECT_FALSE(DataFolder::Exists(c.name)) << c.name;
            EXPECT_FALSE(DataFolder::Delete(c.name)) << c.name;
        }
    }
    // From "data", both "../outside.txt" and "sub/../../outside.txt" would have landed here.
    EXPECT_FALSE(fs::exists(tmp.File("outside.txt")));
}

TEST_F(DataFolderTest, WriteReadExistsDelete) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(DataFolder::Exists("Level.png"));
    EXPECT_FALSE(DataFolder::ReadAllBytes("Level.png", out));

    // Zero bytes, 255 and a newline (10) show that content is kept as binary, not cut short or
    // translated.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(DataFolder::WriteAllBytes("Level.png", bytes));
    EXPECT_TRUE(DataFolder::Exists("Level.png"));
    ASSERT_TRUE(DataFolder::ReadAllBytes("Level.png", out));
    EXPECT_EQ(out, bytes);

    // No "shots" folder exists yet, so the write has to create it.
    ASSERT_TRUE(DataFolder::WriteAllBytes("shots/a.png", Bytes("abc")));
    EXPECT_TRUE(DataFolder::Exists("shots/a.png"));
    EXPECT_FALSE(DataFolder::Exists("shots")) << "a folder is not a file";

    EXPECT_TRUE(DataFolder::Delete("Level.png"));
    EXPECT_FALSE(DataFolder::Exists("Level.png"));
    EXPECT_TRUE(DataFolder::Delete("Level.png")) << "deleting a missing file is not an error";
}

TEST_F(DataFolderTest, WriteReplacesWholeFileAndLeavesNoTemporaries) {
    // The second content is far shorter, so any tail left from the 100000 bytes would show.
    ASSERT_TRUE(DataFolder::WriteAllBytes("Level.png", std::vector<uint8_t>(100000, 'a')));
    ASSERT_TRUE(DataFolder::WriteAllBytes("Level.png", Bytes("short")));
    std::vector<uint8_t> out;
    ASSERT_TRUE(DataFolder::ReadAllBytes("Level.png", out));
    EXPECT_EQ(out, Bytes("short"));

    // A write that cannot land (a folder holds the name) keeps what is there
    // and cleans up after itself.
    fs::create_directories(DataFolder::path() + "/busy/inner");
    LogCapture log;
    EXPECT_FALSE(DataFolder::WriteAllBytes("busy", Bytes("x")));
    EXPECT_TRUE(log.Has(LogLevel::Error, {"cannot write", "busy"})) << log.Dump();
    EXPECT_TRUE(fs::is_directory(DataFolder::path() + "/busy/inner"));

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(DataFolder::path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Capitals sort before small letters by byte value, hence "Level.png" first.
    EXPECT_EQ(names, (std::vector<std::string>{"Level.png", "busy"}));
}

// A process killed in the middle of rewriting a file leaves the old or the
// new content, never a mix or a stub.
TEST_F(DataFolderTest, KilledWriterNeverLeavesAHalfFile) {
    // Each content is one repeated letter over 1 MiB, so a mix of the two, or a shortened file,
    // equals neither.
    const std::vector<uint8_t> a(1 << 20, 'a'), b(1 << 20, 'b');
    ASSERT_TRUE(DataFolder::WriteAllBytes("Level.png", a));
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetEcho(false);
            // The child never leaves this loop; only the kill ends it. It starts with b, so its
            // first write in the first round already changes the file.
            for (int i = 0;; ++i) DataFolder::WriteAllBytes("Level.png", i % 2 ? a : b);
        }
        // The wait grows from 20 to 48 ms over the five rounds, so the kills fall at different
        // moments of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * round));
        ::kill(child, SIGKILL);
        // Waiting for the child to end before reading makes sure that nothing can still change the
        // file.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::vector<uint8_t> out;
        ASSERT_TRUE(DataFolder::ReadAllBytes("Level.png", out));
        EXPECT_TRUE(out == a || out == b) << "round " << round << ": " << out.size() << " bytes";
    }
    // Temporaries the killed writers left are cleared the next time the
    // file is written.
    ASSERT_TRUE(DataFolder::WriteAllBytes("Level.png", a));
    // Nothing may be left beside the data folder either.
    EXPECT_EQ(tmp.List(), std::vector<std::string>{"data"});
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(DataFolder::path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Level.png"});
}

// Only the exact temporaries of the file being written, left by a writer
// that is gone, are removed; a player's files that look alike stay.
TEST_F(DataFolderTest, OnlyTheGamesOwnStaleTemporariesAreRemoved) {
    // The child exits at once and is then reaped, which yields a process id that no longer belongs
    // to a running writer. _exit skips the exit handlers inherited from the test process.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The parent of the test process serves as the writer that is still running.
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    const std::string base = DataFolder::path() + "/";
    // The form that counts is the file's name, ".tmp-", the process id, a dash and a number; the
    // number may have several digits.
    const std::vector<std::string> removed = {"Level.png.tmp-" + dead + "-0", "Level.png.tmp-" + dead + "-17"};
    const std::vector<std::string> kept = {
        "notes.txt.tmp-" + dead + "-0",      // another file's name
        "Level.png.tmp-" + dead,             // not the form we write
        "Level.png.tmp-" + dead + "-1.bak",  // a copy someone made
        "xLevel.png.tmp-" + dead + "-0",     // a longer name
        "Level.png.tmp-" + alive + "-0",     // a writer still running
    };
    for (const auto& n : removed) storage_test::WriteText(base + n, "stale");
    for (const auto& n : kept) storage_test::WriteText(base + n, "mine");
    fs::create_directories(base + "Level.png.tmp-" + dead + "-3/inner");  // a folder is never ours

    // This single write is what triggers the clearing; nothing is removed before it.
    ASSERT_TRUE(DataFolder::WriteAllBytes("Level.png", Bytes("new")));
    for (const auto& n : removed) EXPECT_FALSE(fs::exists(base + n)) << n;
    // Comparing the text shows that the files were neither removed nor overwritten.
    for (const auto& n : kept) EXPECT_EQ(storage_test::ReadText(base + n), "mine") << n;
    EXPECT_TRUE(fs::is_directory(base + "Level.png.tmp-" + dead + "-3/inner"));
}

TEST(DataFolderDefaultPath, FollowsXdgThenHome) {
    // The value is copied because later setenv calls may invalidate getenv's pointer. An empty
    // optional keeps "unset" apart from "set but empty".
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    // A null xdg means that the variable is unset. An unset, empty or relative value falls back to
    // HOME; only an absolute one is used.
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/salon"},
        {nullptr, "/home/p", "/home/p/.local/share/salon"},
        {"relative/ignored", "/home/p", "/home/p/.local/share/salon"},
        {"", "/home/p", "/home/p/.local/share/salon"},
    };
    for (const Case& c : cases) {
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so later tests must find it as it was,
    // including variables that were unset.
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (home) ::setenv("HOME", home->c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
