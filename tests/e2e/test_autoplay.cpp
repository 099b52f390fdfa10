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

#include "tests/support/TraceField.h"

namespace {

using salon::testing::TraceField;

namespace fs = std::filesystem;

struct Played {
    int exitCode = -1;
    std::vector<std::string> trace;
    std::string summary;
};

Played Play(const std::string& name, const std::string& args) {
    // A folder per process: test cases and whole runs may go in parallel.
    const fs::path dir = fs::temp_directory_path() / ("salon-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(SALON_BINARY) +
                            " --headless --no-render --fixed-dt 0.0333333 --seed 7 --data-dir " +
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

double Time(const std::string& line) { return std::atof(TraceField(line, "t").c_str()); }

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
    EXPECT_EQ(TraceField(r.summary, "passed"), "false");
    EXPECT_EQ(TraceField(r.summary, "served"), "0");
    EXPECT_EQ(TraceField(r.summary, "CompletedLevels"), "0");
    EXPECT_EQ(TraceField(r.summary, "coins"), "0");
}

TEST(AutoplayIdle, QuitAfterStillWritesTheSummary) {
    const Played r = Play("idle-short", "--level 1 --autoplay=idle --quit-after 5");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(TraceField(r.summary, "level"), "1");
    EXPECT_NEAR(std::atof(TraceField(r.summary, "simulated_seconds").c_str()), 5.0, 0.1);
}

std::vector<const std::string*> All(const Played& r, const std::string& fragment) {
    std::vector<const std::string*> out;
    for (const std::string& l : r.trace)
        if (l.find(fragment) != std::string::npos) out.push_back(&l);
    return out;
}

// The first line at or after time t that holds the fragment.
const std::string* After(const Played& r, double t, const std::string& fragment) {
    for (const std::string& l : r.trace)
        if (Time(l) >= t && l.find(fragment) != std::string::npos) return &l;
    return nullptr;
}

TEST(AutoplayGood, SeveralCustomersAreServedOneAfterAnother) {
    // Level 3 brings two customers to two chairs.
    const Played r = Play("good-several", "--level 3 --autoplay=good --quit-after 900");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(TraceField(r.summary, "passed"), "true");
    EXPECT_EQ(TraceField(r.summary, "served"), "2");
    EXPECT_EQ(TraceField(r.summary, "CompletedLevels"), "3");

    const auto arrivals = All(r, "\"event\":\"arrived\"");
    const auto judged = All(r, "\"event\":\"judged\"");
    ASSERT_EQ(arrivals.size(), 2u);
    ASSERT_EQ(judged.size(), 2u);
    // The second customer comes while the first is still in the chair, and
    // takes the other chair.
    EXPECT_LT(Time(*arrivals[1]), Time(*judged[0]));
    EXPECT_NE(TraceField(*arrivals[0], "chair"), TraceField(*arrivals[1], "chair"));
    const std::string* waiting = After(r, Time(*arrivals[1]) - 0.1, "\"text\":\"Next Customer Is Waiting For You\"");
    ASSERT_NE(waiting, nullptr);
    EXPECT_NEAR(Time(*waiting), Time(*arrivals[1]), 0.1);

    // Each customer who is done but not the last: the player is sent on and
    // the clock starts again with its whole time.
    const auto done = All(r, "\"variant\":\"done\"");
    ASSERT_EQ(done.size(), 1u);
    for (const std::string* d : done) {
        const std::string* move = After(r, Time(*d), "\"text\":\"Now Move To Next Customer.\"");
        ASSERT_NE(move, nullptr);
        const std::string* clock = After(r, Time(*d), "\"kind\":\"clock\"");
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(TraceField(*clock, "remaining"), TraceField(*clock, "of"));
        EXPECT_NEAR(std::atof(TraceField(*clock, "passed").c_str()), 0.0, 1e-6);
    }
    const std::string* complete = First(r, "\"variant\":\"complete\"");
    ASSERT_NE(complete, nullptr);
    EXPECT_GT(Time(*complete), Time(*done[0]));
}

TEST(AutoplayPoor, TheClockHandsTheCustomerInAndTimesItOutAgainWithoutARevive) {
    const Played r = Play("poor", "--level 1 --autoplay=poor --quit-after 900");
    ASSERT_EQ(r.exitCode, 0);
    const auto results = All(r, "\"kind\":\"results\"");
    ASSERT_EQ(results.size(), 2u);
    for (const std::string* res : results) EXPECT_NE(res->find("\"variant\":\"failed\""), std::string::npos);
    const auto judged = All(r, "\"event\":\"judged\"");
    ASSERT_EQ(judged.size(), 2u);
    EXPECT_LT(std::atof(TraceField(*judged[0], "accuracy").c_str()),
              std::atof(TraceField(*judged[0], "minimum").c_str()));
    for (const std::string* j : judged) EXPECT_EQ(TraceField(*j, "passed"), "false");
    // Both hand-ins are the clock's: the ring stays full after the first, so
    // a second time-up follows within seconds of the first results.
    const auto timeUps = All(r, "\"text\":\"Time Up\"");
    ASSERT_GE(timeUps.size(), 2u);
    EXPECT_GT(Time(*timeUps[1]), Time(*results[0]));
    EXPECT_LT(Time(*timeUps[1]) - Time(*results[0]), 10.0);
    EXPECT_LT(Time(*timeUps[1]), Time(*results[1]));
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(TraceField(r.summary, "passed"), "false");
    EXPECT_EQ(TraceField(r.summary, "served"), "0");
    EXPECT_EQ(TraceField(r.summary, "CompletedLevels"), "0");
    EXPECT_EQ(TraceField(r.summary, "coins"), "0");
}

TEST(AutoplayReplay, ARecordedRunReplaysToTheSameTrace) {
    const fs::path rec = fs::temp_directory_path() / ("salon-e2e-record-" + std::to_string(::getpid()) + ".bin");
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

TEST(AutoplayKitchen, BreakfastIsMadeLineByLineThroughInput) {
    const Played r = Play("kitchen", "--scene Kitchen --autoplay --quit-after 300");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.summary.empty());
    EXPECT_EQ(TraceField(r.summary, "scene"), "\"Kitchen\"");
    EXPECT_EQ(TraceField(r.summary, "complete"), "true");
    EXPECT_NE(r.summary.find("\"failed\":[]"), std::string::npos) << r.summary;
    EXPECT_EQ(All(r, "\"kind\":\"recipe\",\"line\"").size(), 9u);
    EXPECT_NE(First(r, "\"kind\":\"recipe\",\"title\""), nullptr) << "the card completed";

    // Every action started, came to its end and left what it makes.
    struct Seen {
        const char* action;
        const char* event;
        size_t atLeast;
    };
    const Seen seen[] = {
        {"egg", "start", 2},    {"egg", "yolk", 2},     {"egg", "end", 2},       {"pour", "start", 2},
        {"pour", "stage", 2},   {"pour", "powder", 1},  {"pour", "end", 2},      {"beater", "start", 1},
        {"beater", "end", 1},   {"mix", "share", 7},    {"burner", "start", 2},  {"burner", "state", 2},
        {"door", "start", 2},   {"door", "state", 2},   {"chop", "start", 1},    {"chop", "slice", 4},
        {"chop", "end", 1},     {"chop", "bunch", 1},   {"bottle", "start", 1},  {"bottle", "squeeze", 2},
        {"bottle", "end", 1},   {"sauce", "start", 1},  {"sauce", "end", 1},     {"sauce", "landed", 1},
        {"spread", "start", 1}, {"spread", "piece", 6}, {"spread", "end", 1},    {"scoop", "dip", 1},
        {"scoop", "filled", 1}, {"scoop", "empty", 1},  {"scoop", "dropped", 1}, {"scoop", "end", 2},
    };
    for (const Seen& s : seen) {
        SCOPED_TRACE(std::string(s.action) + " " + s.event);
        EXPECT_GE(All(r, std::string("\"action\":\"") + s.action + "\",\"event\":\"" + s.event + "\"").size(),
                  s.atLeast);
    }
    const std::string* on = First(r, "\"action\":\"burner\",\"event\":\"state\"");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(TraceField(*on, "on"), "true");
    EXPECT_NE(First(r, "\"action\":\"door\",\"event\":\"state\",\"door\":\"Fridge\",\"open\":false"), nullptr);
    // The milk went into the bowl: nothing wasted, and nothing reported missing.
    EXPECT_EQ(First(r, "Oop! You Wasted All Milk."), nullptr);
    EXPECT_EQ(First(r, "missing reference"), nullptr);
    EXPECT_EQ(First(r, "could not"), nullptr);
}

}  // namespace
