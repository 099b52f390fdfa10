// The trace file: a write the disk refuses stops the trace with one log
// line and leaves it marked as failed, instead of a trace cut off in silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

TEST(TraceFile, AFullDiskStopsTheTraceAndSaysSo) {
    salon::testing::LogCapture log;
    Log::SetEcho(false);
    ASSERT_TRUE(Trace::Open("/dev/full"));
    EXPECT_FALSE(Trace::failed());
    for (int i = 0; i < 100; ++i) Trace::Emit("sound", JsonObject().Str("clip", "Snip"));
    EXPECT_TRUE(Trace::failed());
    EXPECT_EQ(Trace::error(), "/dev/full: No space left on device");
    EXPECT_FALSE(Trace::active()) << "the file was closed at the first refusal";
    Trace::Close();
    Log::SetEcho(true);
    ASSERT_EQ(log.count(), 1u) << log.Dump();
    EXPECT_EQ(log.Count("cannot write the trace file /dev/full: No space left on device"), 1) << log.Dump();

    const std::string path = ::testing::TempDir() + "salon-trace-ok.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    EXPECT_FALSE(Trace::failed()) << "a new trace starts clean";
    Trace::Close();
    EXPECT_FALSE(Trace::failed());
}

}  // namespace
}  // namespace engine
