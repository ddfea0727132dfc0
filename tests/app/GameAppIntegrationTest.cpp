// The application around a match: a save that fails while the game plays is
// told on standard error at once (logging off), and told again at shutdown.
#include "analytics/FirebaseAnalyticsIntegration.h"
#include "app/GameApp.h"
#include "engine/app/AppLoop.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// /proc/self is a folder nobody can create files in, root included.
TEST(GameAppIntegrationTest, ASaveThatFailsDuringPlayIsToldAtOnceAndAgainAtShutdown) {
    TestSupport::StrictLog strict;
    // The folder refuses the saves and the analytics' local files alike.
    strict.ExpectError("Preferences not saved: /proc/self/preferences.json");
    strict.ExpectError("(/proc/self/analytics cannot be written)", 1);
    App::CommandLine o;
    o.Headless = true;
    o.Level = "meadow";
    o.Frames = 5;
    o.DataDir = "/proc/self";
    o.AssetsDir = TestSupport::AssetsDir().string();
    App::GameApp app(o);
    app.StartUp();
    for (int i = 0; i < 3; ++i)
        app.Loop().RunFrame();
    // The analytics' check of its folder runs on a thread: its failure is told
    // on the first frame after it ends, which may be after these.
    const auto* analytics = Analytics::FirebaseAnalyticsIntegration::Instance();
    ASSERT_NE(analytics, nullptr);
    for (int i = 0; i < 500 && !analytics->CheckCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app.Loop().RunFrame();
    }
    ASSERT_TRUE(analytics->CheckCompleted());
    testing::internal::CaptureStderr();
    // Sent to the background: the game saves, and the save fails.
    app.Loop().App().RaiseFocus(false);
    app.Loop().RunFrame();
    app.Loop().RunFrame();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find("cropchain: progress could not be saved: /proc/self/preferences.json"), 0u) << told;
    EXPECT_EQ(told.find('\n'), told.size() - 1) << "told once: " << told;
    app.ShutDown();
    EXPECT_NE(app.SaveError().find("/proc/self/preferences.json"), std::string::npos) << app.SaveError();
}

} // namespace
