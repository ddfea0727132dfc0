// A wrong GL call in a debug context reaches the log as an error.
#include "engine/render/GlDebugOutput.h"
#include "engine/app/Log.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GlDebugOutputTest, ADriverErrorIsLoggedOnceItRepeatsAndCountsEveryTime) {
    Engine::WindowOptions options;
    options.Hidden = true;
    options.DebugContext = true;
    options.Width = 64;
    options.Height = 64;
    Engine::Window window(options);
    if (!Engine::GlDebugOutput::Install()) GTEST_SKIP() << "this GL context has no debug output";

    std::vector<std::string> errors;
    // The watcher writes into a local vector, so it is removed before the first ASSERT, which
    // could return early.
    const int watcher =
        Engine::Log::AddErrorWatcher([&](std::string_view line) { errors.emplace_back(line); });
    // The count is kept outside this test, so only its increase is compared.
    const int before = Engine::GlDebugOutput::ErrorsReported();
    for (int i = 0; i < 10; ++i)
        glEnable(0x7FFF); // not a capability
    Engine::Log::RemoveErrorWatcher(watcher);

    // Ten identical errors raise the count by ten but reach the log as four lines, the fourth
    // telling of the repetition.
    EXPECT_EQ(Engine::GlDebugOutput::ErrorsReported() - before, 10);
    // Fatal on a mismatch, because the checks below index up to errors[3].
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].rfind("GL error: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("source API"), std::string::npos) << errors[0];
    EXPECT_NE(errors[3].find("keeps repeating"), std::string::npos) << errors[3];
}
