// The game as it is installed: `cmake --install` into a prefix of its own,
// then the installed binary plays from there, with nothing of the build tree
// or the working folder to lean on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TraceReader.h"

namespace fs = std::filesystem;
using salon::testing::Field;
using salon::testing::Json;
using salon::testing::TraceLines;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a shell command with its output in `log`; returns the exit code.
int Shell(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("salon-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        prefix_ = root_ / "usr";
        installed_ = Shell(std::string(SALON_CMAKE) + " --install " + Quote(SALON_BUILD_DIR) + " --prefix " +
                             Quote(prefix_),
                         root_ / "install.log");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    void SetUp() override { ASSERT_EQ(installed_, 0) << ReadFile(root_ / "install.log"); }

    // Runs the installed game from a folder of its own, away from the build.
    int Salon(const std::string& name, const std::string& args, std::string* output) {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        const int code = Shell("cd " + Quote(dir) + " && " + Quote(prefix_ / "bin/salon") + " --data-dir " +
                                 Quote(dir / "data") + " " + args,
                             dir / "out.txt");
        *output = ReadFile(dir / "out.txt");
        return code;
    }

    static inline fs::path root_, prefix_;
    static inline int installed_ = -1;
};

TEST_F(Installed, HoldsTheBinaryAndTheFilesItShipsWith) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/salon"));
    EXPECT_EQ(fs::status(prefix_ / "bin/salon").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // The shipped level file is the one in the source tree, byte for byte.
    EXPECT_EQ(ReadFile(prefix_ / "share/salon/levels.txt"), ReadFile(SALON_SOURCE_LEVELS));
}

TEST_F(Installed, PlaysLevelOneFromItsOwnPrefix) {
    std::string out;
    const fs::path trace = root_ / "level1.jsonl";
    ASSERT_EQ(Salon("level1", "--headless --no-render --seed 7 --fixed-dt 0.0333333 --level 1 --autoplay --trace " +
                                  Quote(trace),
                    &out),
              0)
        << out;
    // The content came from the prefix, not from the build tree.
    EXPECT_NE(out.find("content folder " + (prefix_ / "share/salon").string() + "\n"), std::string::npos) << out;
    const TraceLines lines = TraceLines::ReadFile(trace.string());
    const Json* summary = lines.Last({{"kind", "summary"}});
    ASSERT_NE(summary, nullptr) << out;
    EXPECT_EQ(Field(*summary, "passed"), true) << *summary;
    EXPECT_EQ(Field(*summary, "CompletedLevels"), 1) << *summary;
}

TEST_F(Installed, DrawsFromItsOwnPrefix) {
    std::string out;
    const fs::path shot = root_ / "drawn.png";
    ASSERT_EQ(Salon("drawn", "--headless --seed 7 --fixed-dt 0.05 --level 1 --quit-after 2 --screenshot " + Quote(shot),
                    &out),
              0)
        << out;
    EXPECT_GT(fs::file_size(shot), 10000u) << out;
}

TEST_F(Installed, WithoutItsContentItSaysWhereItLooked) {
    // A copy of the binary alone: the level file is missing, and the run
    // says so and which folder it looked in, instead of reaching elsewhere.
    const fs::path lone = root_ / "lone/bin";
    fs::create_directories(lone);
    fs::copy_file(prefix_ / "bin/salon", lone / "salon");
    const int code = Shell(Quote(lone / "salon") + " --no-render --quit-after 1 --data-dir " + Quote(root_ / "lone/data"),
                         root_ / "lone/out.txt");
    const std::string out = ReadFile(root_ / "lone/out.txt");
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find((root_ / "lone/share/salon/levels.txt").string()), std::string::npos) << out;
}

}  // namespace
