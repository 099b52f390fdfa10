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

#include "engine/storage/Png.h"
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

// The value of a key in the desktop entry's main group.
std::string DesktopKey(const std::string& entry, const std::string& key) {
    std::istringstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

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

TEST_F(Installed, TheDesktopFindsTheGameItsIconAndItsDescription) {
    const fs::path entry = prefix_ / "share/applications/salon.desktop";
    const fs::path metainfo = prefix_ / "share/metainfo/com.velvetlane.salon.metainfo.xml";
    const fs::path log = root_ / "validate.log";
    // The validators print nothing for a file without faults.
    EXPECT_EQ(Shell(std::string(SALON_DESKTOP_FILE_VALIDATE) + " " + Quote(entry), log), 0) << ReadFile(log);
    EXPECT_EQ(ReadFile(log), "");
    EXPECT_EQ(Shell(std::string(SALON_APPSTREAMCLI) + " validate --no-net " + Quote(metainfo), log), 0)
        << ReadFile(log);
    const std::string text = ReadFile(entry);
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin" / DesktopKey(text, "Exec"))) << text;
    const std::string described = ReadFile(metainfo);
    EXPECT_NE(described.find("<launchable type=\"desktop-id\">salon.desktop</launchable>"), std::string::npos);
    EXPECT_NE(described.find("<binary>" + DesktopKey(text, "Exec") + "</binary>"), std::string::npos);

    // The icon the entry names, at every size: the portrait fills the
    // middle and the rounded corners stay clear.
    const std::string icon = DesktopKey(text, "Icon");
    for (int size : kIconSizes) {
        const fs::path file = prefix_ / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                              "apps" / (icon + ".png");
        engine::RgbaImage image;
        ASSERT_TRUE(engine::ReadPngFile(file.string(), image)) << file;
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        auto alpha = [&](int x, int y) { return image.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
        EXPECT_LT(alpha(0, 0), 64) << size;
        EXPECT_LT(alpha(size - 1, 0), 64) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
        // The scissors' badge, bottom right: its dark face beside the blades.
        if (size >= 48) {
            const size_t at = (static_cast<size_t>(size - size * 28 / 128) * size + size * 79 / 128) * 4;
            EXPECT_LT(image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2], 3 * 128) << size;
        }
    }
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

// The Debian package: the libraries the binary links are its dependencies,
// and the game it holds runs from wherever it is unpacked.
TEST(Package, NamesWhatTheGameNeedsAndHoldsAGameThatRuns) {
    const fs::path root = fs::temp_directory_path() / ("salon-package-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    ASSERT_EQ(Shell(std::string(SALON_CPACK) + " --config " + Quote(fs::path(SALON_BUILD_DIR) / "CPackConfig.cmake") +
                        " -G DEB -B " + Quote(root / "out"),
                    root / "cpack.log"),
              0)
        << ReadFile(root / "cpack.log");
    fs::path deb;
    for (const auto& e : fs::directory_iterator(root / "out"))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << ReadFile(root / "cpack.log");

    ASSERT_EQ(Shell("dpkg-deb --field " + Quote(deb) + " Depends", root / "depends"), 0);
    const std::string depends = ReadFile(root / "depends");
    for (const char* library : {"libsdl2-2.0-0", "libsqlite3-0", "libpng16-16", "libfreetype6", "libbullet",
                                "libgl1", "libegl1", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;

    ASSERT_EQ(Shell("dpkg-deb --contents " + Quote(deb), root / "contents"), 0);
    const std::string contents = ReadFile(root / "contents");
    for (const char* file : {"./usr/bin/salon", "./usr/share/salon/levels.txt", "./usr/share/applications/salon.desktop",
                             "./usr/share/icons/hicolor/512x512/apps/salon.png",
                             "./usr/share/metainfo/com.velvetlane.salon.metainfo.xml"})
        EXPECT_NE(contents.find(file), std::string::npos) << file << " missing from: " << contents;

    ASSERT_EQ(Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(root / "unpacked"), root / "unpack.log"), 0);
    const fs::path log = root / "run.log";
    EXPECT_EQ(Shell(Quote(root / "unpacked/usr/bin/salon") + " --no-render --level 1 --quit-after 2 --fixed-dt 0.05 "
                        "--data-dir " + Quote(root / "data"),
                    log),
              0)
        << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("content folder " + (root / "unpacked/usr/share/salon").string()), std::string::npos)
        << ReadFile(log);
    fs::remove_all(root);
}

}  // namespace
