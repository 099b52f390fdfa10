// The command line and whole runs of the salon binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "app/FileClash.h"
#include "app/FramePacer.h"
#include "app/Options.h"
#include "tests/support/TraceReader.h"

using salon::ParseOptions;

namespace {

std::string TempDir() {
    std::string tmpl = ::testing::TempDir() + "salon-app-XXXXXX";
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::string();
}

// Runs the binary through the shell with output captured; returns the exit code.
int RunSalon(const std::string& args, std::string* err = nullptr, std::string* out = nullptr) {
    const std::string dir = TempDir(), errFile = dir + "/stderr", outFile = dir + "/stdout";
    std::string cmd = std::string(SALON_BINARY) + " " + args + " >" + outFile + " 2>" + errFile;
    int status = std::system(cmd.c_str());
    for (auto [text, file] : {std::pair{err, errFile}, std::pair{out, outFile}}) {
        if (!text) continue;
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        *text = ss.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The last line a run wrote to standard error.
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(Options, AcceptsEveryOptionInBothSpellings) {
    auto r = ParseOptions({"--headless", "--data-dir", "/tmp/x", "--seed=7", "--fixed-dt", "0.02", "--scene",
                           "GamePlay", "--level=3", "--quit-after", "12.5", "--trace", "t.jsonl", "--record=r.txt",
                           "--screenshot", "s.png", "--autoplay=idle", "--levels=l.txt", "--size",
                           "2340x1080", "--storyboard=frames"});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed.value_or(0), 7u);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.level, 3);
    EXPECT_DOUBLE_EQ(o.quitAfter, 12.5);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.autoplay, "idle");
    EXPECT_EQ(o.levels, "l.txt");
    EXPECT_EQ(o.width, 2340);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.storyboard, "frames");
    EXPECT_EQ(ParseOptions({"--autoplay"}).options.autoplay, "good");
    EXPECT_TRUE(ParseOptions({"--no-render"}).options.headless);
}

TEST(Options, RejectsBadInputWithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "nan"},
        {"--level", "0"},
        {"--level", "11"},
        {"--quit-after", "-2"},
        {"--data-dir"},
        {"--trace", ""},
        {"--levels"},
        {"--size", "1280"},
        {"--size", "1280x"},
        {"--size", "100x100"},
        {"--size", "1280x720x2"},
        {"--size", "99999x720"},
        {"--storyboard"},
        {"--headless=yes"},
        {"--version=2"},
        {"--autoplay=fast"},
        {"--record", "a", "--replay", "a"},
        // Checked as the float the engine steps with: these are 0 or a
        // denormal there, however they read as a double.
        {"--fixed-dt", "1e-300"},
        {"--fixed-dt", "1e-45"},
        {"--fixed-dt", "0x1p-4"},
        // Spaces around a number are refused by every number option alike.
        {"--seed", " 5"},
        {"--level", " 3"},
        {"--fixed-dt", " 0.02"},
        {"--quit-after", " 2"},
        {"--quit-after", "2 "},
        {"--level", "+3"},
        {"--seed", "18446744073709551616"},
        {"--level", "\x1b[2J\x9b"},
        {"\x1b]0;pwned\x07"},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
        // One line, with nothing a terminal would obey.
        for (unsigned char c : r.error) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << r.error;
    }
    EXPECT_EQ(ParseOptions({"--level", "\x1b[2J"}).error, "--level needs a level from 1 to 10, got '\\x1B[2J'");
    EXPECT_EQ(ParseOptions({"--fixed-dt", "1e-300"}).error, "--fixed-dt needs seconds from 0.0001 to 1, got '1e-300'");
    EXPECT_FLOAT_EQ(ParseOptions({"--fixed-dt", "0.0001"}).options.fixedDt, 0.0001f);
}

// Outputs are told from inputs by what they are, however they are spelled.
TEST(FileClash, OutputsStandApartFromInputsEachOtherAndTheDataFolder) {
    namespace fs = std::filesystem;
    const std::string dir = TempDir(), data = dir + "/data";
    fs::create_directories(data);
    fs::create_directories(dir + "/sub");
    std::ofstream(dir + "/r.txt") << "salon-input 2\n";
    std::ofstream(data + "/prefs.db") << "store";
    fs::create_symlink(dir + "/r.txt", dir + "/link.txt");
    fs::create_hard_link(dir + "/r.txt", dir + "/hard.txt");
    fs::create_symlink(data + "/prefs.db", dir + "/store-link");
    fs::create_symlink(data + "/not-yet.txt", dir + "/dangling");
    fs::create_hard_link(data + "/prefs.db", dir + "/store-copy");
    const std::string levels = dir + "/levels.txt";
    std::ofstream(levels) << "[level 1]\n";
    struct Case {
        const char* name;
        std::vector<salon::RunFile> outputs;
        std::string clash;  // a part of the reason; empty: no clash
    } cases[] = {
        {"apart", {{"--record", dir + "/r2.txt"}, {"--trace", dir + "/t.jsonl"}}, ""},
        {"spelled with ./", {{"--record", dir + "/./r.txt"}}, "is the file --replay reads"},
        {"spelled with ..", {{"--record", dir + "/sub/../r.txt"}}, "is the file --replay reads"},
        {"through a link", {{"--record", dir + "/link.txt"}}, "is the file --replay reads"},
        {"a hard link", {{"--screenshot", dir + "/hard.txt"}}, "is the file --replay reads"},
        {"the level file", {{"--trace", levels}}, "is the file the level file reads"},
        {"two outputs, one new file", {{"--trace", dir + "/x"}, {"--record", dir + "/sub/../x"}}, "are the same file"},
        {"the store", {{"--trace", data + "/prefs.db"}}, "is in the data folder"},
        {"a new file of the data folder", {{"--trace", data + "/t.jsonl"}}, "is in the data folder"},
        {"the data folder itself", {{"--trace", data}}, "is in the data folder"},
        {"a link to the store", {{"--trace", dir + "/store-link"}}, "is in the data folder"},
        {"a link to a new file there", {{"--trace", dir + "/dangling"}}, "is in the data folder"},
        {"a hard link to the store", {{"--trace", dir + "/store-copy"}}, "is in the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why =
            salon::FindFileClash({{"--replay", dir + "/r.txt"}, {"the level file", levels}}, c.outputs, data);
        if (c.clash.empty()) EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.clash), std::string::npos) << why;
    }
}

TEST(Binary, ExitCodesAndMessages) {
    std::string err;
    EXPECT_EQ(RunSalon("--help"), 0);
    EXPECT_EQ(RunSalon("--frobnicate", &err), 2);
    EXPECT_EQ(err, "salon: unknown option '--frobnicate' (see --help)\n");
    std::string dir = TempDir();
    EXPECT_EQ(RunSalon("--headless --data-dir " + dir + " --scene NoSuchScene --quit-after 0", &err), 2);
    EXPECT_NE(err.find("unknown scene 'NoSuchScene'"), std::string::npos);
    EXPECT_EQ(RunSalon("--headless --data-dir /proc/no-such-place --quit-after 0", &err), 1);
    EXPECT_NE(err.find("cannot use the data folder"), std::string::npos);
    EXPECT_EQ(RunSalon("--headless --data-dir " + dir + " --storyboard /proc/no-such-place --quit-after 0", &err), 1);
    EXPECT_NE(err.find("cannot make the storyboard folder"), std::string::npos);
}

TEST(Binary, VersionNamesTheProjectVersionAndTheCommit) {
    std::string out;
    ASSERT_EQ(RunSalon("--version", nullptr, &out), 0);
    // Built from a git checkout, the commit is named; from a plain tree of
    // sources, the version alone.
    const bool fromGit = std::filesystem::exists(std::string(SALON_SOURCE_DIR) + "/.git");
    const std::string pattern = std::string("salon ") + SALON_PROJECT_VERSION +
                                (fromGit ? " \\(commit [0-9a-f]{12}(, with local changes)?\\)\n" : "\n");
    EXPECT_TRUE(std::regex_match(out, std::regex(pattern))) << out;
}

TEST(Binary, ARecordedRunReplaysToTheSameTrace) {
    // Both runs start from the same fresh data folder, so stored progress
    // cannot make them differ.
    std::string dir = TempDir(), data = dir + "/data";
    std::string common = " --no-render --seed 5 --data-dir " + data;
    ASSERT_EQ(
        RunSalon(common + " --fixed-dt 0.02 --quit-after 2 --record " + dir + "/in.txt --trace " + dir + "/a.jsonl"),
        0);
    std::filesystem::remove_all(data);
    ASSERT_EQ(RunSalon(common + " --fixed-dt 0.02 --replay " + dir + "/in.txt --trace " + dir + "/b.jsonl"), 0);
    std::string a = ReadFile(dir + "/a.jsonl"), b = ReadFile(dir + "/b.jsonl");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_EQ(RunSalon(common + " --replay " + dir + "/missing.txt"), 1);
}

// A store that cannot be used leaves the game playable and the file as it
// was, and the player is told in the game that progress is not saved.
TEST(Binary, AStoreThatCannotBeUsedIsToldToThePlayer) {
    const std::string dir = TempDir(), data = dir + "/data";
    std::filesystem::create_directories(data + "/prefs.db/inner");
    std::string err;
    ASSERT_EQ(RunSalon("--no-render --level 1 --seed 1 --fixed-dt 0.05 --quit-after 2 --data-dir " + data +
                           " --trace " + dir + "/t.jsonl",
                       &err),
              0)
        << err;
    EXPECT_NE(err.find("a folder is in its place"), std::string::npos) << err;
    EXPECT_NE(salon::testing::TraceLines::ReadFile(dir + "/t.jsonl")
                  .First({{"kind", "toast"}, {"text", "Progress cannot be saved right now."}}),
              nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(data + "/prefs.db/inner"));
}

// A run that could not do what it was asked exits 1 with one line saying
// why, and claims no result: autoplay writes no summary.
TEST(Binary, ARunThatFailsSaysWhyAndClaimsNoResult) {
    namespace fs = std::filesystem;
    const std::string dir = TempDir(), data = dir + "/data";
    const std::string shipped = ReadFile(SALON_LEVELS_FILE);
    std::ofstream(dir + "/bad-levels.txt")
        << shipped.substr(0, shipped.find("[level 2]")) << "[level 2]\ncustomers = 0\n";
    std::ofstream(dir + "/cut.txt") << "salon-input 2\n0.02\n0.02\n";
    std::ofstream(dir + "/bad.txt") << "salon-input 2\n0.02\n0.02 t=0,x\nend 2\n";
    const std::string common = " --no-render --seed 3 --fixed-dt 0.05 --data-dir " + data;
    struct Case {
        const char* name;
        std::string args;
        std::string why;  // the last line on standard error begins so
    } cases[] = {
        {"a bad level file", "--autoplay --quit-after 5 --levels " + dir + "/bad-levels.txt --trace " + dir + "/t1",
         "salon: cannot start: " + dir + "/bad-levels.txt:"},
        {"a replay cut short", "--autoplay --replay " + dir + "/cut.txt",
         "salon: the replay stopped: " + dir + "/cut.txt:4: the recording is cut short after 2 frames"},
        {"a replay damaged after its header", "--replay " + dir + "/bad.txt",
         "salon: the replay stopped: " + dir + "/bad.txt:3: malformed field"},
        {"a trace the disk refuses", "--autoplay --quit-after 3 --trace /dev/full",
         "salon: the trace stopped: /dev/full: No space left on device"},
        {"a recording the disk refuses", "--autoplay --quit-after 3 --record /dev/full", "salon: the input recording "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err, out;
        EXPECT_EQ(RunSalon(common + " " + c.args, &err, &out), 1);
        EXPECT_EQ(LastLine(err).rfind(c.why, 0), 0u) << err;
        EXPECT_EQ(out.find("\"kind\":\"summary\""), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(dir + "/t1")) << "a run that cannot start creates no output";
}

// An output that is an input or a file of the data folder is refused before
// anything is written, however the command line spells it.
TEST(Binary, OutputsThatClashWithInputsAreRefusedUntouched) {
    const std::string dir = TempDir(), data = dir + "/data";
    std::string err;
    const std::string common = " --no-render --seed 3 --fixed-dt 0.05 --quit-after 1 --data-dir " + data;
    ASSERT_EQ(RunSalon(common + " --record " + dir + "/r.txt", &err), 0) << err;
    const std::string recording = ReadFile(dir + "/r.txt"), store = ReadFile(data + "/prefs.db");
    ASSERT_NE(recording.find("end 20"), std::string::npos) << recording;
    ASSERT_FALSE(store.empty());

    EXPECT_EQ(RunSalon(common + " --replay " + dir + "/r.txt --record " + dir + "/./r.txt", &err), 2);
    EXPECT_NE(LastLine(err).find("is the file --replay reads"), std::string::npos) << err;
    EXPECT_EQ(RunSalon(common + " --trace " + data + "/../data/prefs.db", &err), 2);
    EXPECT_NE(LastLine(err).find("is in the data folder"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir + "/r.txt"), recording);
    EXPECT_EQ(ReadFile(data + "/prefs.db"), store);
}

// Runs on real time are held to the frame cap: a quick frame waits out the
// rest of its budget, a slow one goes on at once, and a long hitch steps
// no further than the longest step.
TEST(FramePacer, HoldsFramesToTheCap) {
    salon::FramePacer pacer(60);
    const double budget = 1.0 / 60;
    double now = 100.0;
    EXPECT_EQ(pacer.WaitBefore(now), 0.0) << "the first frame begins at once";
    EXPECT_FLOAT_EQ(pacer.Begin(now), static_cast<float>(budget));
    struct Frame {
        double work;     // seconds the frame took
        double wait;     // the wait before the next
        double stepped;  // the step of the next
    };
    const Frame frames[] = {
        {0.002, budget - 0.002, budget},  // a quick frame waits out its budget
        {0.030, 0.0, 0.030},              // a slow one goes on at once
        {budget, 0.0, budget},            // a display's vsync paced it: no more wait
        {2.0, 0.0, salon::FramePacer::kLongestStep},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.work);
        now += f.work;
        const double wait = pacer.WaitBefore(now);
        EXPECT_NEAR(wait, f.wait, 1e-9);
        now += wait;
        EXPECT_NEAR(pacer.Begin(now), f.stepped, 1e-6);
    }
}
