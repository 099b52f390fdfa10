/*
 * Writes scripted input to a text file, plays it back into a second engine, and expects game code
 * to see the same state in both runs. While recording, a frame is fed, the engine steps, and
 * Input::applied() is written afterwards; in replay, Next() comes before the step that uses its
 * frame. The other tests give the replayer damaged files and the recorder paths that cannot take
 * data, then check the frame counts, flags and error texts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/services/Services.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// The process id keeps test processes running side by side off each other's files. Within one
// process only the name differs, so each case needs its own.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("salon_input_") + name + "_" + std::to_string(::getpid()) + ".txt"))
        .string();
}

// What game code saw in one frame, as text that compares exactly.
std::string Observed() {
    std::ostringstream o;
    for (const Touch& t : Input::touches())
        o << t.fingerId << ':' << static_cast<int>(t.phase) << '@' << t.position.x << ',' << t.position.y << 'd'
          << t.deltaPosition.x << ',' << t.deltaPosition.y << 't' << t.deltaTime << ' ';
    o << "H=" << Input::GetAxis("Horizontal") << " ret=" << Input::GetKeyDown(kKeyReturn)
      << " txt=" << Input::inputString();
    return o.str();
}

// Has one frame for each entry of dts in the round-trip test, so the two must grow together. The
// last frame also stays empty.
std::vector<InputFrame> Script() {
    std::vector<InputFrame> s(8);
    s[0].fingers = {{0, {100.5f, 200.25f}}};
    s[1].fingers = {{0, {101.0f, 199.0f}}, {1, {5, 5}}};
    // The second axis name holds a space, comma, equals sign and percent sign, which the file
    // format itself uses, so it survives only if names are escaped.
    s[1].axes = {{"Horizontal", 0.333333f}, {"odd name, with=%", -1}};
    // s[2] empty: held state carries over
    s[3].fingers = {{0, {101.0f, 199.0f}, true}, {1, {6, 5}, false, true}};
    s[3].keysHeld = {kKeyReturn, 'x'};
    // A two-byte UTF-8 letter, the format's own separators and a line break, which would split the
    // record in two if written raw.
    s[4].text = "h\xC3\xA9 %,= \n";
    s[4].scroll = -2;
    s[5].fingers = {{2, {1e-7f, 3.4e38f}, true}};
    s[6].screenWidth = 640;
    s[6].screenHeight = 480;
    return s;
}

TEST(InputRecord, ReplayReproducesTheAppliedFrames) {
    const std::string path = TempPath("roundtrip");
    // Includes a step of zero length and 1/60, which has no exact short decimal form; replay must
    // return the same floats, not close ones.
    const float dts[] = {0.016f, 0.017f, 0.1f, 1.0f / 60, 0.0f, 0.05f, 0.02f, 0.3f};
    std::vector<std::string> seen, applied;
    {
        // The block ends the recorder's life before the file is read back. Close() is not called
        // here, so all frames must have reached the file by then.
        Engine e;
        InstallServices(e, TestServiceSettings());
        InputRecorder rec;
        ASSERT_TRUE(rec.Open(path));
        auto script = Script();
        for (size_t i = 0; i < script.size(); ++i) {
            // Empty frames are not fed but are still stepped and written, so the file gets a
            // record for every step and replay keeps the same timing.
            if (!script[i].empty()) Input::Feed(script[i]);
            e.Step(dts[i]);
            rec.Write(Input::applied(), dts[i]);
            seen.push_back(Observed());
            applied.push_back(InputRecorder::FormatFrame(Input::applied(), dts[i]));
        }
        EXPECT_EQ(rec.framesWritten(), 8);
    }
    {
        Engine e;
        InstallServices(e, TestServiceSettings());
        InputReplayer rep;
        ASSERT_TRUE(rep.Open(path));
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            ASSERT_TRUE(rep.Next());
            EXPECT_EQ(rep.dt(), dts[i]);  // bit-exact
            e.Step(rep.dt());
            EXPECT_EQ(Observed(), seen[i]);
            EXPECT_EQ(InputRecorder::FormatFrame(Input::applied(), rep.dt()), applied[i]);
        }
        // Running out of frames is a normal end: exhausted, but with no error, unlike the
        // malformed files below.
        EXPECT_FALSE(rep.Next());
        EXPECT_TRUE(rep.exhausted());
        EXPECT_TRUE(rep.error().empty());
    }
    std::remove(path.c_str());
}

TEST(InputRecord, MalformedFilesReportTheLineAndStop) {
    // The content is a std::string because one case holds a NUL byte. errorHas starts at the colon
    // after the path, and an empty one means the replay must end without an error.
    struct Case {
        const char* name;
        std::string content;
        bool opens;
        int framesBeforeStop;
        std::string errorHas;
    };
    const Case cases[] = {
        {"badfinger", "salon-input 1\n0.02 t=0,1,2\n0.02 t=0,x,2\n0.02\n", true, 1, ":3: malformed field \"t=0,x,2\""},
        {"baddt", "salon-input 1\n-1\n", true, 0, ":2: expected a time step"},
        {"unknown", "salon-input 1\n0.02\n0.02 z=1\n", true, 1, ":3: unknown field"},
        {"badescape", "salon-input 1\n0.02 x=%G1\n", true, 0, ":2: malformed field"},
        {"crlf", "salon-input 1\r\n0.02 k=13\r\n", true, 1, ""},
        {"version", "salon-input 9\n0.02\n", false, 0, ":1: expected the header"},
        {"empty", "", false, 0, ":1: empty file"},
        {"binary", std::string("salon-input 1\n\0\xff\x01", 17), true, 0, ":2:"},
        // Since version 2 a recording ends with a count of its frames, so a
        // file cut short is told from a finished one.
        {"ended", "salon-input 2\n0.02\n0.02 k=13\nend 2\n", true, 2, ""},
        {"cut", "salon-input 2\n0.02\n0.02\n", true, 2, ":4: the recording is cut short after 2 frames"},
        {"cut mid-line", "salon-input 2\n0.02\n0.02 t=0,1", true, 1, ":3: the recording is cut short after 1 frames"},
        {"end miscounted", "salon-input 2\n0.02\nend 5\n", true, 1, ":3: the end line \"end 5\" does not match"},
        {"after the end", "salon-input 2\n0.02\nend 1\n0.02\n", true, 1, ":4: text after the end line"},
        {"endless line", "salon-input 2\n0.02\n" + std::string(kInputRecordMaxLine + 1, '7') + "\n", true, 1,
         ":3: a line longer than 65536 bytes"},
        {"endless header", std::string(1 << 20, 'x'), false, 0, ":1: expected the header"},
        {"escaped", "salon-input 2\n\x1b[2J\n", true, 0, ":2: expected a time step, got \"\\x1B[2J\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Open() reads it. Binary mode keeps the line endings as given.
        std::ofstream(path, std::ios::binary) << c.content;
        salon::testing::LogCapture log;
        Engine e;
        InstallServices(e, TestServiceSettings());
        InputReplayer rep;
        EXPECT_EQ(rep.Open(path), c.opens);
        int frames = 0;
        // Runs even when Open() failed; Next() must then return false at once, leaving the count
        // at 0.
        while (rep.Next()) {
            e.Step(rep.dt());
            ++frames;
        }
        EXPECT_EQ(frames, c.framesBeforeStop);
        EXPECT_TRUE(rep.exhausted());
        EXPECT_FALSE(rep.Next());
        if (c.errorHas.empty()) {
            EXPECT_TRUE(rep.error().empty()) << rep.error();
        } else {
            EXPECT_NE(rep.error().find(path + c.errorHas), std::string::npos) << rep.error();
            // An assertion that stops the test, since back() on an empty log would be undefined.
            ASSERT_GT(log.count(), 0u);
            EXPECT_NE(log.lines().back().text.find(path), std::string::npos) << log.Dump();
        }
        std::remove(path.c_str());
    }
}

TEST(InputRecord, UnwritableAndMissingFilesAreReported) {
    InputRecorder rec;
    EXPECT_FALSE(rec.Open("/nonexistent-dir/x/rec.txt"));
    EXPECT_TRUE(rec.failed());
    rec.Write(InputFrame{}, 0.02f);  // harmless when closed
    InputReplayer rep;
    EXPECT_FALSE(rep.Open("/nonexistent-dir/x/rec.txt"));
    EXPECT_FALSE(rep.Next());
    EXPECT_TRUE(rep.exhausted());
    // A device that never ends a line.
    EXPECT_FALSE(rep.Open("/dev/zero"));
    // Getting here at all shows that the header read is bounded. The replayer already failed on
    // another path, so its error must now name this one.
    EXPECT_NE(rep.error().find("/dev/zero:1: expected the header"), std::string::npos) << rep.error();
}

// A full disk takes the buffered frames at the latest when the file closes;
// the recording then counts as failed instead of ending in silence.
TEST(InputRecord, AFullDiskFailsTheRecording) {
    Log::SetEcho(false);
    InputRecorder rec;
    ASSERT_TRUE(rec.Open("/dev/full"));
    InputFrame f;
    f.fingers = {{0, {100.5f, 200.25f}}};
    // /dev/full opens normally but refuses writes. Buffering can delay the failure, so the loop
    // ends when the recorder closes itself or after 1000 frames, and failed() is checked only
    // after Close().
    for (int i = 0; i < 1000 && rec.isOpen(); ++i) rec.Write(f, 0.02f);
    rec.Close();
    Log::SetEcho(true);
    EXPECT_TRUE(rec.failed());
    EXPECT_NE(rec.error().find("/dev/full: No space left on device"), std::string::npos) << rec.error();
}

}  // namespace
}  // namespace engine
