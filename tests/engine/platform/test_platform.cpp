/*
 * Exercises the static platform services: machine description, web address filter, quality levels
 * and screenshot hook. Each test calls a service directly and judges it by its return value, by
 * the lines a LogCapture collects, or by what a handler receives. The quality level and the
 * screenshot handler outlive a single call, so the tests that touch them set them up and put them
 * back in order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/ScreenCapture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using salon::testing::LogCapture;

namespace {

TEST(Platform, DeviceDescribesTheMachine) {
    EXPECT_FALSE(Device::model().empty());
    EXPECT_EQ(Device::type(), "Desktop");
    EXPECT_FALSE(Device::operatingSystem().empty());
    EXPECT_EQ(Device::model().find('\n'), std::string::npos);
}

TEST(Platform, OpenURLTakesOnlyPlainWebAddresses) {
    // Must come before the first OpenURL: accepted addresses are then logged as "not launched".
    // The variable stays set for the rest of the process.
    setenv("SALON_NO_OPEN_URL", "1", 1);
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/store?id=1&x=2", true},
        {"HTTP://example.com", true},
        {"http://", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x1b[31m", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.ok) << c.url;
        // Stops the test here unless there is exactly one line, because lines()[0] is read below.
        ASSERT_EQ(log.count(), 1u) << c.url;
        if (c.ok) {
            EXPECT_NE(log.lines()[0].text.find("not launched"), std::string::npos);
        }
        // The cast keeps bytes above 0x7f from turning negative where char is signed. A raw
        // newline (0x0a) or escape (0x1b) falls below 0x20 and fails.
        for (char ch : log.lines()[0].text) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "log stays one clean line";
    }
}

TEST(Platform, QualityLevels) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    QualitySettings::SetQualityLevel(QualitySettings::kLow);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(QualitySettings::mirrorsEnabled());
    EXPECT_FALSE(QualitySettings::particlesEnabled());
    QualitySettings::SetQualityLevel(7);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(QualitySettings::kMedium);
    EXPECT_TRUE(QualitySettings::mirrorsEnabled());
    QualitySettings::SetQualityLevel(QualitySettings::kHigh);
}

TEST(Platform, CaptureWithoutABackendLogsOnce) {
    ScreenCapture::ClearHandler();
    LogCapture log;
    ScreenCapture::CaptureScreenshot("Level.png");
    ScreenCapture::CaptureScreenshot("Level.png");
    EXPECT_EQ(log.count(), 1u);
    std::vector<std::string> asked;
    ScreenCapture::SetHandler([&](const std::string& n) { asked.push_back(n); });
    ScreenCapture::CaptureScreenshot("screenshot.png");
    // The handler holds a reference to the local `asked`, so it has to go before this test
    // returns.
    ScreenCapture::ClearHandler();
    EXPECT_EQ(asked, (std::vector<std::string>{"screenshot.png"}));
}

}  // namespace
