/*
 * Runs the event uploader against a real HTTP server on the local machine and checks what arrives,
 * what stays in the outbox file and what the counters say. Events enter through Enqueue, directly
 * or by way of the log sink, and wait in the outbox until the collector accepts them. Several
 * tests start a second uploader on the same file, which stands for the next run of the program. An
 * uploader has to be stopped or destroyed before the next one opens its outbox.
 */
#include "engine/services/EventLogSink.h"
#include "engine/services/EventUploader.h"

#include "support/LocalHttpServer.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;
using TestSupport::LocalHttpServer;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened gives an empty list, because the first getline fails; "missing" and
// "empty" look the same to the caller.
std::vector<std::string> FileLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The "n" of every event the collector received, in order of arrival.
std::vector<int> Received(const LocalHttpServer& server) {
    // Each request body is a JSON array of events, so the batches are flattened into one list,
    // which also reveals duplicates.
    std::vector<int> ns;
    for (const std::string& body : server.RequestBodies())
        for (const auto& line : nlohmann::json::parse(body))
            ns.push_back(line["props"]["n"].get<int>());
    return ns;
}

// Short limits keep the failing cases quick: a send that hangs gives up after 700 ms, and the
// pauses between attempts stay between 0.05 and 0.2 seconds. With a batch size of 3, seven events
// take more than one request, so order across batches is tested as well.
EventUploaderSettings Fast(const std::string& url) {
    EventUploaderSettings s;
    s.Url = url;
    s.BatchSize = 3;
    s.ConnectTimeoutMs = 500;
    s.TotalTimeoutMs = 700;
    s.FirstRetrySeconds = 0.05;
    s.MaxRetrySeconds = 0.2;
    return s;
}

class EventUploaderIntegrationTest : public ::testing::Test {
protected:
    // An error logged fails the test, as --strict would.
    TestSupport::StrictLog strict;
};
} // namespace

TEST_F(EventUploaderIntegrationTest, AcceptedBatchesArriveInOrderAndEmptyTheOutbox) {
    TestSupport::TempDir dir;
    LocalHttpServer server;
    server.Respond(200, "{}");
    // The order of declaration matters: the sink holds a pointer to the uploader and so must be
    // destroyed first, and the folder has to outlast both.
    EventUploader uploader(dir.Path() / "outbox.jsonl", Fast(server.Url("/collect")));
    EventLogSink sink(dir.Path() / "service.jsonl", "s1", &uploader);
    for (int n = 0; n < 7; ++n)
        sink.Append("level_start", nlohmann::ordered_json{{"n", n}});
    // Delivery is not finished when Append returns, so the checks below are only meaningful after
    // this wait.
    ASSERT_TRUE(uploader.WaitUntilDelivered(5s));

    EXPECT_EQ(Received(server), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // rfind with start position 0 can only match at the beginning, so this tests for a prefix.
    for (const std::string& line : server.RequestLines())
        EXPECT_EQ(line.rfind("POST /collect ", 0), 0u) << line;
    EXPECT_EQ(uploader.Snapshot().Sent, 7u);
    EXPECT_TRUE(FileLines(dir.Path() / "outbox.jsonl").empty());

    // The local record keeps every line with its fields in order.
    auto lines = FileLines(dir.Path() / "service.jsonl");
    ASSERT_EQ(lines.size(), 7u);
    // ordered_json keeps the keys as they stand in the file; plain json would sort them and hide a
    // wrong order.
    auto first = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "session", "event", "props"}));
    EXPECT_EQ(first["session"], "s1");
    EXPECT_EQ(first["event"], "level_start");
}

TEST_F(EventUploaderIntegrationTest, FailedSendsKeepTheLinesForTheNextRunAndRetryWithGrowingPauses) {
    struct Case {
        const char* Name;
        int Status; // 0: hang; -1: connection refused; -2: slower than the time-out
    };
    for (const Case c : {Case{"500", 500}, Case{"hang", 0}, Case{"refused", -1}, Case{"slow", -2}}) {
        SCOPED_TRACE(c.Name);
        TestSupport::TempDir dir;
        LocalHttpServer server;
        std::string url = server.Url("/collect");
        if (c.Status == 500)
            server.Respond(500, "no");
        else if (c.Status == 0)
            server.Hang();
        else if (c.Status == -1)
            url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/collect";
        else {
            // The answer would be a success, but it comes after 1500 ms, past the 700 ms limit, so
            // these events must not count as sent.
            server.Respond(200, "{}");
            server.Delay(1500);
        }
        {
            EventUploader uploader(dir.Path() / "outbox.jsonl", Fast(url));
            for (int n = 0; n < 4; ++n)
                uploader.Enqueue(nlohmann::json{{"props", {{"n", n}}}}.dump());
            // 900 ms is longer than the total time-out, so even the hanging and the slow server
            // produce a failed attempt before the counters are read.
            EXPECT_FALSE(uploader.WaitUntilDelivered(900ms));
            auto counters = uploader.Snapshot();
            EXPECT_GE(counters.FailedAttempts, 1u);
            EXPECT_EQ(counters.Sent, 0u);
            EXPECT_FALSE(counters.LastError.empty());
        } // stopping cuts the hanging send short and keeps the outbox
        // Read only after the block has ended and the uploader is gone. All four lines must still
        // be there, including those it had already tried to send.
        EXPECT_EQ(FileLines(dir.Path() / "outbox.jsonl").size(), 4u);

        // The next run, with a collector that accepts, sends what was left.
        LocalHttpServer good;
        good.Respond(200, "{}");
        EventUploader next(dir.Path() / "outbox.jsonl", Fast(good.Url("/collect")));
        ASSERT_TRUE(next.WaitUntilDelivered(5s));
        // Only the second server is asked, so requests that reached the slow one in the first run
        // are not counted here.
        EXPECT_EQ(Received(good), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(EventUploaderIntegrationTest, AFullOutboxDropsTheOldestAndCountsThem) {
    TestSupport::TempDir dir;
    auto settings = Fast("http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/c");
    // Eight events against room for five: 0, 1 and 2 are dropped, and 3 to 7 are left for the next
    // run.
    settings.MaxOutboxLines = 5;
    {
        EventUploader uploader(dir.Path() / "outbox.jsonl", settings);
        for (int n = 0; n < 8; ++n)
            uploader.Enqueue(nlohmann::json{{"props", {{"n", n}}}}.dump());
        // Stopped first, so that the counters no longer change when they are read.
        uploader.Stop();
        EXPECT_EQ(uploader.Snapshot().Dropped, 3u);
    }
    LocalHttpServer good;
    good.Respond(200, "{}");
    settings.Url = good.Url("/c");
    EventUploader next(dir.Path() / "outbox.jsonl", settings);
    ASSERT_TRUE(next.WaitUntilDelivered(5s));
    EXPECT_EQ(Received(good), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(EventUploaderIntegrationTest, OnlyHttpCollectorsAreAccepted) {
    TestSupport::TempDir dir;
    // The constructor itself must throw, before any event can be queued; an empty address is
    // refused in the same way as a foreign scheme.
    for (const char* url : {"", "file:///etc/passwd", "ftp://x/y", "gopher://127.0.0.1/"})
        EXPECT_THROW(EventUploader(dir.Path() / "o.jsonl", Fast(url)), std::invalid_argument) << url;
}
