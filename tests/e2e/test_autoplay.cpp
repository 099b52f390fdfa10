// Whole plays of the salon binary, headless and driven by its own autoplay
// through input only; the trace is what a player saw and heard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Played {
    int exitCode = -1;
    std::vector<std::string> trace;
    std::string summary;
};

std::string Number(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    size_t b = at + key.size() + 3, e = b;
    while (e < line.size() && line[e] != ',' && line[e] != '}') ++e;
    return line.substr(b, e - b);
}

Played Play(const std::string& name, const std::string& args) {
    // A folder per process: test cases and whole runs may go in parallel.
    const fs::path dir = fs::temp_directory_path() / ("salon-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(SALON_BINARY) + " --headless --no-render --fixed-dt 0.0333333 --seed 7 --data-dir " +
                            (dir / "data").string() + " --trace " + trace.string() + " " + args + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    Played r;
    r.exitCode = std::system(cmd.c_str());
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"kind\":\"summary\"") != std::string::npos) r.summary = line;
        r.trace.push_back(line);
    }
    return r;
}

double Time(const std::string& line) { return std::atof(Number(line, "t").c_str()); }

const std::string* First(const Played& r, const std::string& fragment) {
    for (const std::string& l : r.trace)
        if (l.find(fragment) != std::string::npos) return &l;
    return nullptr;
}

TEST(AutoplayIdle, TheClockRunsOutAndTheFailedVariantIsOffered) {
    const Played r = Play("idle", "--level 1 --autoplay=idle --quit-after 400");
    ASSERT_EQ(r.exitCode, 0);
    const std::string* timeUp = First(r, "\"text\":\"Time Up\"");
    ASSERT_NE(timeUp, nullptr);
    const std::string* judged = First(r, "\"event\":\"judged\"");
    ASSERT_NE(judged, nullptr);
    const std::string* results = First(r, "\"kind\":\"results\"");
    ASSERT_NE(results, nullptr);
    EXPECT_NE(results->find("\"variant\":\"failed\""), std::string::npos);
    // The hand-in comes 2 s after the words; the fade and the screenshot follow.
    const std::string* fade = nullptr;
    for (const std::string& l : r.trace)
        if (Time(l) > Time(*timeUp) && l.find("\"op\":\"in\"") != std::string::npos) {
            fade = &l;
            break;
        }
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(Time(*fade) - Time(*timeUp), 2.0, 0.1);
    // The tap-to-start overlay was the only thing touched.
    EXPECT_NE(First(r, "\"name\":\"TapToStart\",\"shown\":false"), nullptr);
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(Number(r.summary, "passed"), "false");
    EXPECT_EQ(Number(r.summary, "served"), "0");
    EXPECT_EQ(Number(r.summary, "CompletedLevels"), "0");
    EXPECT_EQ(Number(r.summary, "coins"), "0");
}

TEST(AutoplayIdle, QuitAfterStillWritesTheSummary) {
    const Played r = Play("idle-short", "--level 1 --autoplay=idle --quit-after 5");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(Number(r.summary, "level"), "1");
    EXPECT_NEAR(std::atof(Number(r.summary, "simulated_seconds").c_str()), 5.0, 0.1);
}

TEST(AutoplayReplay, ARecordedRunReplaysToTheSameTrace) {
    const fs::path rec = fs::temp_directory_path() / "salon-e2e-record.bin";
    const Played played = Play("record", "--level 1 --autoplay=good --quit-after 20 --record " + rec.string());
    ASSERT_EQ(played.exitCode, 0);
    const Played replayed = Play("replay", "--level 1 --replay " + rec.string());
    ASSERT_EQ(replayed.exitCode, 0);
    auto strip = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.find("\"kind\":\"summary\"") == std::string::npos && l.find("\"kind\":\"log\"") == std::string::npos)
                out.push_back(l);
        return out;
    };
    const auto a = strip(played.trace), b = strip(replayed.trace);
    ASSERT_GT(a.size(), 5u);
    EXPECT_EQ(a, b);
}

}  // namespace
