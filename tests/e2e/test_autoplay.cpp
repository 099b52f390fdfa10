// Whole plays of the salon binary, headless and driven by its own autoplay
// through input only; the trace is what a player saw and heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/support/TraceReader.h"

namespace {

using salon::testing::Field;
using salon::testing::HasFields;
using salon::testing::Json;
using salon::testing::KindOf;
using salon::testing::TimeOf;
using salon::testing::TraceLines;

namespace fs = std::filesystem;

struct Played {
    int exitCode = -1;
    TraceLines trace;
    Json summary;  // null when the run wrote none
};

// `returning`: a player who has completed level 1 before, so the first-time
// walkthrough stays out of the play.
Played Play(const std::string& name, const std::string& args, bool returning = false) {
    // A folder per process: test cases and whole runs may go in parallel.
    const fs::path dir = fs::temp_directory_path() / ("salon-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (returning) {
        EXPECT_TRUE(engine::Prefs::Open((dir / "data" / "prefs.db").string()));
        engine::Prefs::SetInt("CompletedLevels", 1);
        EXPECT_TRUE(engine::Prefs::Save());
        engine::Prefs::Close();
    }
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(SALON_BINARY) +
                            " --headless --no-render --fixed-dt 0.0333333 --seed 7 --data-dir " +
                            (dir / "data").string() + " --trace " + trace.string() + " " + args + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    Played r;
    r.exitCode = std::system(cmd.c_str());
    r.trace = TraceLines::ReadFile(trace.string());
    if (const Json* summary = r.trace.Last({{"kind", "summary"}})) r.summary = *summary;
    return r;
}

TEST(AutoplayIdle, TheClockRunsOutAndTheFailedVariantIsOffered) {
    const Played r = Play("idle", "--level 1 --autoplay=idle --quit-after 400");
    ASSERT_EQ(r.exitCode, 0);
    const Json* timeUp = r.trace.First({{"text", "Time Up"}});
    ASSERT_NE(timeUp, nullptr);
    ASSERT_NE(r.trace.First({{"event", "judged"}}), nullptr);
    const Json* results = r.trace.First({{"kind", "results"}});
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Field(*results, "variant"), "failed");
    // The hand-in comes 2 s after the words; the fade and the screenshot follow.
    const Json* fade = nullptr;
    for (const Json& l : r.trace.lines())
        if (TimeOf(l) > TimeOf(*timeUp) && HasFields(l, {{"op", "in"}})) {
            fade = &l;
            break;
        }
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(TimeOf(*fade) - TimeOf(*timeUp), 2.0, 0.1);
    // The tap-to-start overlay was the only thing touched.
    EXPECT_NE(r.trace.First({{"name", "TapToStart"}, {"shown", false}}), nullptr);
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "passed"), false);
    EXPECT_EQ(Field(r.summary, "served"), 0);
    EXPECT_EQ(Field(r.summary, "CompletedLevels"), 0);
    EXPECT_EQ(Field(r.summary, "coins"), 0);
}

TEST(AutoplayIdle, QuitAfterStillWritesTheSummary) {
    const Played r = Play("idle-short", "--level 1 --autoplay=idle --quit-after 5");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "level"), 1);
    EXPECT_NEAR(r.summary.value("simulated_seconds", 0.0), 5.0, 0.1);
}

TEST(AutoplayGood, SeveralCustomersAreServedOneAfterAnother) {
    // Level 3 brings two customers to two chairs.
    const Played r = Play("good-several", "--level 3 --autoplay=good --quit-after 900");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "passed"), true);
    EXPECT_EQ(Field(r.summary, "served"), 2);
    EXPECT_EQ(Field(r.summary, "CompletedLevels"), 3);

    const auto arrivals = r.trace.All({{"event", "arrived"}});
    const auto judged = r.trace.All({{"event", "judged"}});
    ASSERT_EQ(arrivals.size(), 2u);
    ASSERT_EQ(judged.size(), 2u);
    // The second customer comes while the first is still in the chair, and
    // takes the other chair.
    EXPECT_LT(TimeOf(*arrivals[1]), TimeOf(*judged[0]));
    EXPECT_NE(Field(*arrivals[0], "chair"), Field(*arrivals[1], "chair"));
    const Json* waiting = r.trace.First({{"text", "Next Customer Is Waiting For You"}}, TimeOf(*arrivals[1]) - 0.1);
    ASSERT_NE(waiting, nullptr);
    EXPECT_NEAR(TimeOf(*waiting), TimeOf(*arrivals[1]), 0.1);

    // Each customer who is done but not the last: the player is sent on and
    // the clock starts again with its whole time.
    const auto done = r.trace.All({{"variant", "done"}});
    ASSERT_EQ(done.size(), 1u);
    for (const Json* d : done) {
        ASSERT_NE(r.trace.First({{"text", "Now Move To Next Customer."}}, TimeOf(*d)), nullptr);
        const Json* clock = r.trace.First({{"kind", "clock"}}, TimeOf(*d));
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(Field(*clock, "remaining"), Field(*clock, "of"));
        EXPECT_NEAR(clock->value("passed", -1.0), 0.0, 1e-6);
    }
    const Json* complete = r.trace.First({{"variant", "complete"}});
    ASSERT_NE(complete, nullptr);
    EXPECT_GT(TimeOf(*complete), TimeOf(*done[0]));
}

// A customer who wants an undercut (the seed brings one): the good player
// foams the temples with the brush, shaves them with the razor the foam
// frees, trims the clipped sides and the nape, and cuts the rest with the
// scissors, one tool after another from the trolley.
TEST(AutoplayGood, EveryToolTheStyleCallsForIsTakenAndUsed) {
    const Played r = Play("good-tools", "--level 1 --seed 11 --autoplay=good --quit-after 600", true);
    ASSERT_EQ(r.exitCode, 0);
    const Json* arrived = r.trace.First({{"event", "arrived"}});
    ASSERT_NE(arrived, nullptr);
    ASSERT_EQ(Field(*arrived, "styleName"), "Undercut");
    const std::vector<std::string> tools = {"FoamBrush", "Razor", "Trimmer", "Scissors"};
    std::vector<std::string> toolsPicked;
    for (const Json* l : r.trace.All({{"kind", "pick"}}))
        if (const std::string what = Field(*l, "object"); std::find(tools.begin(), tools.end(), what) != tools.end())
            toolsPicked.push_back(what);
    EXPECT_EQ(toolsPicked, tools) << "foam, shave, trim, cut: in that order, each once";
    EXPECT_EQ(r.trace.All({{"kind", "foam"}}).size(), 6u);
    // Each tool but the last goes back on the trolley before the next.
    EXPECT_EQ(r.trace.All({{"how", "dropped"}}).size(), 4u) << "the apron and three tools";
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "passed"), true);
    EXPECT_GT(r.summary["accuracies"][0].get<double>(), 75.0);
}

// With the house adverts the poor player takes the revive video on its failed
// hand-in, watches it to the end, gets half the time back and then passes.
TEST(AutoplayPoor, TheClockHandsTheCustomerInAndARevivalVideoGivesHalfTheTimeBack) {
    const Played r = Play("poor-revive", "--level 1 --autoplay=poor --quit-after 900");
    ASSERT_EQ(r.exitCode, 0);
    const auto results = r.trace.All({{"kind", "results"}});
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(Field(*results[0], "variant"), "failed");
    const Json* shown = r.trace.First({{"placement", "rewarded video"}, {"outcome", "shown"}}, TimeOf(*results[0]));
    ASSERT_NE(shown, nullptr);
    const Json* done = r.trace.First({{"placement", "rewarded video"}, {"outcome", "completed"}}, TimeOf(*shown));
    const Json* paid = r.trace.First({{"placement", "rewarded video"}, {"outcome", "rewarded"}}, TimeOf(*shown));
    ASSERT_NE(done, nullptr);
    ASSERT_NE(paid, nullptr);
    const Json* revived = r.trace.First({{"kind", "clock"}, {"event", "revived"}}, TimeOf(*paid));
    ASSERT_NE(revived, nullptr);
    EXPECT_NEAR(revived->value("passed", 0.0), 0.5, 0.01) << "the ring back at half";
    EXPECT_EQ(r.trace.All({{"placement", "rewarded video"}, {"outcome", "skipped"}}).size(), 0u);
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "passed"), true);
    EXPECT_EQ(Field(r.summary, "CompletedLevels"), 1);
}

// The skip player starts each video it is offered and skips it: no reward
// of any video is paid, so the second time-up is final.
TEST(AutoplaySkip, EveryOfferedVideoIsSkippedAndNothingIsGranted) {
    const Played r = Play("skip", "--level 1 --autoplay=skip --quit-after 900");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_GE(r.trace.All({{"placement", "rewarded video"}, {"outcome", "skipped"}}).size(), 1u);
    EXPECT_EQ(r.trace.All({{"kind", "ad"}, {"outcome", "rewarded"}}).size(), 0u);
    EXPECT_EQ(r.trace.All({{"kind", "clock"}, {"event", "revived"}}).size(), 0u);
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "passed"), false);
    EXPECT_EQ(Field(r.summary, "coins"), 0);
}

TEST(AutoplayPoor, WithoutAdsTheClockTimesTheCustomerOutAgain) {
    const Played r = Play("poor", "--level 1 --autoplay=poor --quit-after 900 --ads off");
    ASSERT_EQ(r.exitCode, 0);
    const auto results = r.trace.All({{"kind", "results"}});
    ASSERT_EQ(results.size(), 2u);
    for (const Json* res : results) EXPECT_EQ(Field(*res, "variant"), "failed");
    const auto judged = r.trace.All({{"event", "judged"}});
    ASSERT_EQ(judged.size(), 2u);
    EXPECT_LT(judged[0]->value("accuracy", 0.0), judged[0]->value("minimum", 0.0));
    for (const Json* j : judged) EXPECT_EQ(Field(*j, "passed"), false);
    // Both hand-ins are the clock's: the ring stays full after the first, so
    // a second time-up follows within seconds of the first results.
    const auto timeUps = r.trace.All({{"text", "Time Up"}});
    ASSERT_GE(timeUps.size(), 2u);
    EXPECT_GT(TimeOf(*timeUps[1]), TimeOf(*results[0]));
    EXPECT_LT(TimeOf(*timeUps[1]) - TimeOf(*results[0]), 10.0);
    EXPECT_LT(TimeOf(*timeUps[1]), TimeOf(*results[1]));
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "passed"), false);
    EXPECT_EQ(Field(r.summary, "served"), 0);
    EXPECT_EQ(Field(r.summary, "CompletedLevels"), 0);
    EXPECT_EQ(Field(r.summary, "coins"), 0);
}

TEST(AutoplayReplay, ARecordedRunReplaysToTheSameTrace) {
    const fs::path rec = fs::temp_directory_path() / ("salon-e2e-record-" + std::to_string(::getpid()) + ".bin");
    const Played played = Play("record", "--level 1 --autoplay=good --quit-after 20 --record " + rec.string());
    ASSERT_EQ(played.exitCode, 0);
    const Played replayed = Play("replay", "--level 1 --replay " + rec.string());
    ASSERT_EQ(replayed.exitCode, 0);
    // Everything but the log and the summary, byte for byte.
    auto strip = [](const TraceLines& trace) {
        std::vector<std::string> out;
        for (size_t i = 0; i < trace.size(); ++i) {
            const std::string kind = KindOf(trace.lines()[i]);
            if (kind != "summary" && kind != "log") out.push_back(trace.raw()[i]);
        }
        return out;
    };
    const auto a = strip(played.trace), b = strip(replayed.trace);
    ASSERT_GT(a.size(), 5u);
    EXPECT_EQ(a, b);
}

// Whether some text field of some line holds the words.
bool AnyTextHas(const Played& r, const std::string& words) {
    for (const Json& l : r.trace.lines())
        for (const auto& [key, value] : l.items())
            if (value.is_string() && value.get<std::string>().find(words) != std::string::npos) return true;
    return false;
}

TEST(AutoplayKitchen, BreakfastIsMadeLineByLineThroughInput) {
    const Played r = Play("kitchen", "--scene Kitchen --autoplay --quit-after 300");
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.summary.is_object());
    EXPECT_EQ(Field(r.summary, "scene"), "Kitchen");
    EXPECT_EQ(Field(r.summary, "complete"), true);
    EXPECT_EQ(Field(r.summary, "failed"), Json::array()) << r.summary.dump();
    size_t lines = 0, titles = 0;
    for (const Json* recipe : r.trace.All({{"kind", "recipe"}})) {
        lines += recipe->contains("line");
        titles += recipe->contains("title");
    }
    EXPECT_EQ(lines, 9u);
    EXPECT_GT(titles, 0u) << "the card completed";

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
        EXPECT_GE(r.trace.All({{"action", s.action}, {"event", s.event}}).size(), s.atLeast);
    }
    const Json* on = r.trace.First({{"action", "burner"}, {"event", "state"}});
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(Field(*on, "on"), true);
    EXPECT_NE(r.trace.First({{"action", "door"}, {"event", "state"}, {"door", "Fridge"}, {"open", false}}), nullptr);
    // The milk went into the bowl: nothing wasted, and nothing reported missing.
    EXPECT_FALSE(AnyTextHas(r, "Oop! You Wasted All Milk."));
    EXPECT_FALSE(AnyTextHas(r, "missing reference"));
    EXPECT_FALSE(AnyTextHas(r, "could not"));
}

}  // namespace
