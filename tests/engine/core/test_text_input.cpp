// Reading numbers from outside text, and quoting outside text in messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberParse.h"
#include "engine/core/Printable.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Every reader takes the same texts: a value that one refuses no other takes.
TEST(NumberParse, OneRuleForEveryType) {
    // The flags say which of the four types accept the text. A negative number is refused for the
    // unsigned type instead of wrapping round.
    struct Case {
        const char* text;
        bool asInt, asU64, asFloat, asDouble;
    } cases[] = {
        {"42", true, true, true, true},
        {"-7", true, false, true, true},
        {"0", true, true, true, true},
        {"2.5", false, false, true, true},
        {".5", false, false, true, true},
        {"1e3", false, false, true, true},
        {"", false, false, false, false},
        {" 5", false, false, false, false},  // spaces are the caller's syntax
        {"5 ", false, false, false, false},
        {"\t5", false, false, false, false},
        {"+5", false, false, false, false},
        {"0x10", false, false, false, false},
        {"5x", false, false, false, false},
        {"nan", false, false, false, false},
        {"inf", false, false, false, false},
        {"-inf", false, false, false, false},
        {"2147483648", false, true, true, true},             // past int
        {"18446744073709551616", false, false, true, true},  // past uint64
        {"1e39", false, false, false, true},                 // past float
        {"1e-300", false, false, false, true},               // rounds to 0 as a float
        {"1e999", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // All four start from 123, a value that no row contains, so a write on refusal would show.
        int i = 123;
        uint64_t u = 123;
        float f = 123;
        double d = 123;
        // 2147483648 is one above the largest int, so int alone refuses it. 1e39 is beyond a
        // float's largest value, about 3.4e38, so only double takes it.
        EXPECT_EQ(ParseNumber(c.text, i), c.asInt);
        EXPECT_EQ(ParseNumber(c.text, u), c.asU64);
        EXPECT_EQ(ParseNumber(c.text, f), c.asFloat);
        EXPECT_EQ(ParseNumber(c.text, d), c.asDouble);
        if (!c.asInt) EXPECT_EQ(i, 123) << "a refused text leaves the value alone";
        if (!c.asFloat) EXPECT_EQ(f, 123.0f);
    }
    float f = 0;
    ASSERT_TRUE(ParseNumber("0.1", f));
    EXPECT_EQ(f, 0.1f) << "read as a float, not a double narrowed";
}

TEST(Printable, EscapesWhatATerminalWouldObey) {
    struct Case {
        // The texts are std::string because one holds a zero byte, where a plain C string would
        // end.
        std::string text, shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"Salón ✂️ 美容院", "Salón ✂️ 美容院"},
        {"\x1b[2Jcleared", "\\x1B[2Jcleared"},
        {"cr\rhides", "cr\\x0Dhides"},
        {"line\nbreak\ttab", "line\\x0Abreak\\x09tab"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b", "c1 \\xC2\\x9B"},          // the one-byte CSI
        {"broken \xff\xfe", "broken \\xFF\\xFE"},  // not UTF-8
        {"cut \xe2\x9c", "cut \\xE2\\x9C"},        // a character cut short
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"a\\x41", "a\\x41"},  // already printable: passes unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printable(c.text), c.shown);
        // IsPrintable must agree with Printable: true exactly when there is nothing to escape.
        EXPECT_EQ(IsPrintable(c.text), c.text == c.shown);
        // This holds because a backslash is not escaped itself. The price is that shown text
        // cannot be decoded with certainty: "\\x41" may have been typed that way.
        EXPECT_EQ(Printable(Printable(c.text)), Printable(c.text)) << "escaping twice changes nothing";
    }
    // The dots come on top of the limit, so the result is 13 characters long.
    EXPECT_EQ(Printable(std::string(200, 'a'), 10), std::string(10, 'a') + "...");
    // The limit counts code points, not bytes: a, b and the scissors fill it, though the scissors
    // take three bytes, and the variation selector after them is cut.
    EXPECT_EQ(Printable("ab✂️", 3), "ab✂...") << "cut between characters";
}

TEST(Printable, TheLogNeverWritesRawControlBytes) {
    // The capture has to exist before the warning is logged. Turning the echo off does not keep
    // lines from it.
    salon::testing::LogCapture log;
    Log::SetEcho(false);
    // Holds an escape, a bell and a lone 0xFF byte, which is not valid UTF-8.
    Log::Warning("cannot read \x1b]0;title\x07 \xff");
    Log::SetEcho(true);
    // An assert, since the next line reads the first entry.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.lines()[0].text, "cannot read \\x1B]0;title\\x07 \\xFF");
}

}  // namespace
}  // namespace engine
