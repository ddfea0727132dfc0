#include "engine/app/StackTrace.h"

#include <gtest/gtest.h>

namespace {

// Kept out of line so the trace has a frame of its own to show.
[[gnu::noinline]] std::string TraceFromNamedFunction(int frames) {
    std::string text = Engine::CurrentStackTrace(frames);
    asm volatile("" ::: "memory"); // no tail call: this frame stays on the stack
    return text;
}

} // namespace

TEST(StackTraceTest, NamesTheCallerWithItsFileAndLine) {
    const std::string text = TraceFromNamedFunction(8);
    ASSERT_FALSE(text.empty());
    if (!Engine::StackTracesAreResolved()) GTEST_SKIP() << "built without libbacktrace";
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find("TraceFromNamedFunction"), std::string::npos) << text;
    // Test programs carry line tables, so the frame is placed in this file.
    EXPECT_NE(first.find("StackTraceTest.cpp:"), std::string::npos) << text;
    EXPECT_EQ(first.rfind("#0 ", 0), 0u) << text;
}

TEST(StackTraceTest, FrameLimitIsHonoured) {
    EXPECT_EQ(Engine::CurrentStackTrace(0), "");
    const std::string one = TraceFromNamedFunction(1);
    EXPECT_EQ(one.find('\n'), std::string::npos) << one;
}
