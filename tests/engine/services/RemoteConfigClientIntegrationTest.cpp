/*
 * Runs the configuration client against a small HTTP server on the same machine and checks where
 * its values come from. A fetch ends with an origin: the server's document, the cached copy of an
 * earlier one, or the defaults passed to the getters. An override file is laid over these key by
 * key and needs no fetch. The fixture's strict log turns an unexpected error line into a failure,
 * so tests that provoke an error must announce it first.
 */
#include "engine/services/RemoteConfigClient.h"

#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Engine::ConfigOrigin;
using Engine::ConfigResponse;
using Engine::RemoteConfigClient;
using Engine::RemoteConfigSettings;
using TestSupport::LocalHttpServer;

namespace {

// AsText holds a number inside a string, and Big is above the int maximum of 2147483647 but fits
// 64 bits, so both test conversions in the getters.
const char* kDocument = R"({"RoundTime": 95, "Ratio": 0.25, "Name": "blue", "Enabled": true,
                            "AsText": "42", "Big": 5000000000})";

// The hanging server case waits until the total limit runs out, so a short one keeps the test
// quick. The local server must still answer within these 400 ms.
RemoteConfigSettings Settings(const std::string& url) {
    RemoteConfigSettings s;
    s.Url = url;
    s.ConnectTimeoutMs = 500;
    s.TotalTimeoutMs = 400;
    return s;
}

class RemoteConfigClientIntegrationTest : public ::testing::Test {
protected:
    // An error logged fails the test, as --strict would.
    TestSupport::StrictLog strict;
};

} // namespace

TEST_F(RemoteConfigClientIntegrationTest, EachKindOfServerAnswerGivesTheRightOriginAndValues) {
    enum class Script { Good, Hang, Malformed, Status500, Refused, NotAnObject };
    struct Case {
        const char* name;
        Script script;
        ConfigOrigin origin;
        // Text that the reported error must contain. An empty string is found in any text, so the
        // good case passes that check and has its empty error tested separately. "onnect" leaves
        // out the first letter to match either case.
        const char* errorPart;
    };
    const Case cases[] = {
        {"good document", Script::Good, ConfigOrigin::Server, ""},
        {"server hangs", Script::Hang, ConfigOrigin::Default, "timed out"},
        {"malformed JSON", Script::Malformed, ConfigOrigin::Default, "not JSON"},
        {"HTTP 500", Script::Status500, ConfigOrigin::Default, "500"},
        {"connection refused", Script::Refused, ConfigOrigin::Default, "onnect"},
        {"array document", Script::NotAnObject, ConfigOrigin::Default, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        // A new server and client for each case, so no document from an earlier case can be left
        // to fall back on.
        LocalHttpServer server;
        std::string url = server.Url();
        switch (c.script) {
        case Script::Good:
            server.Respond(200, kDocument);
            break;
        case Script::Hang:
            server.Hang();
            break;
        case Script::Malformed:
            server.Respond(200, R"({"RoundTime": 95,)");
            break;
        case Script::Status500:
            // The body is the valid document on purpose: with status 500 its values must still not
            // be used.
            server.Respond(500, kDocument);
            break;
        case Script::Refused:
            // The address points away from the running server to a port that nobody is expected to
            // listen on.
            url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/c";
            break;
        case Script::NotAnObject:
            server.Respond(200, "[1, 2]");
            break;
        }
        RemoteConfigClient client(Settings(url));
        int events = 0;
        ConfigResponse seen;
        // Subscribed before the fetch starts, so that the completion cannot be missed, and
        // counting the calls shows that it is raised once.
        auto sub = client.FetchCompleted().Subscribe([&](const ConfigResponse& r) {
            ++events;
            seen = r;
        });
        ASSERT_TRUE(client.FetchAsync());
        EXPECT_FALSE(client.FetchAsync()) << "a second fetch while one runs is refused";
        // The loop has no limit of its own. It ends because the client's total timeout finishes
        // even a hanging fetch, and Update has to be called until then.
        while (client.IsFetching()) {
            client.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        sub.Dispose();
        EXPECT_EQ(events, 1);
        EXPECT_EQ(seen.Origin, c.origin);
        EXPECT_EQ(client.Origin(), c.origin);
        EXPECT_NE(seen.Error.find(c.errorPart), std::string::npos) << seen.Error;
        const bool fromServer = c.origin == ConfigOrigin::Server;
        EXPECT_EQ(seen.Error.empty(), fromServer);
        // The fallbacks differ from the document's values, so the result shows which source was
        // used: 95 from the server, 120 from the default.
        EXPECT_EQ(client.GetInt("RoundTime", 120), fromServer ? 95 : 120);
        EXPECT_FLOAT_EQ(client.GetFloat("Ratio", 1.5f), fromServer ? 0.25f : 1.5f);
        EXPECT_EQ(client.GetString("Name", "red"), fromServer ? "blue" : "red");
        EXPECT_EQ(client.GetBool("Enabled", false), fromServer);
        EXPECT_EQ(client.GetInt("AsText", 7), fromServer ? 42 : 7);
        // Out of int range: the default, while the 64-bit read takes it.
        EXPECT_EQ(client.GetInt("Big", 3), 3);
        EXPECT_EQ(client.GetLong("Big", 3), fromServer ? 5000000000LL : 3);
        // A failed fetch is an expected event in play: it logs one warning and no error.
        EXPECT_EQ(log.Warnings().size(), fromServer ? 0u : 1u);
        // The capture takes the lines the strict log would otherwise see.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    }
}

TEST_F(RemoteConfigClientIntegrationTest, UserIdAndAttributesAreEscapedIntoTheQuery) {
    LocalHttpServer server;
    server.Respond(200, "{}");
    // The URL already has a query, so the client must continue it with "&" instead of starting a
    // second one with "?".
    auto settings = Settings(server.Url("/cfg?v=1"));
    RemoteConfigClient client(settings);
    client.SetCustomUserId("a b&c=d/é");
    auto r = client.FetchAndWait({{"platform", "Android"}});
    ASSERT_EQ(r.Origin, ConfigOrigin::Server) << r.Error;
    auto lines = server.RequestLines();
    ASSERT_EQ(lines.size(), 1u);
    // The separators inside the id are escaped so that they cannot split the query: space becomes
    // %20, "&" %26, "=" %3D and "/" %2F. The é is sent as its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(lines[0], "GET /cfg?v=1&userId=a%20b%26c%3Dd%2F%C3%A9&platform=Android HTTP/1.1");
}

TEST_F(RemoteConfigClientIntegrationTest, FailedFetchFallsBackToTheLastServerDocumentAsCached) {
    TestSupport::TempDir dir;
    LocalHttpServer server;
    auto settings = Settings(server.Url());
    settings.CacheFile = dir.Path() / "remote_config_cache.json";
    server.Respond(200, R"({"RoundTime": 95})");
    {
        RemoteConfigClient first(settings);
        ASSERT_EQ(first.FetchAndWait().Origin, ConfigOrigin::Server);
    }
    // From here the server only fails, so the 95 read below can reach the second client through
    // nothing but the cache file that the first one wrote.
    server.Respond(500, "oops");
    RemoteConfigClient second(settings);
    auto r = second.FetchAndWait();
    EXPECT_EQ(r.Origin, ConfigOrigin::Cached);
    // The status of the failed request is still reported, although the values come from the cache.
    EXPECT_EQ(r.HttpStatus, 500);
    EXPECT_EQ(second.GetInt("RoundTime", 120), 95);
}

TEST_F(RemoteConfigClientIntegrationTest, OverrideFileWinsOverServerValuesAndAppliesBeforeAnyFetch) {
    TestSupport::TempDir dir;
    LocalHttpServer server;
    server.Respond(200, R"({"RoundTime": 95, "Name": "blue"})");
    auto settings = Settings(server.Url());
    settings.OverrideFile = dir.Write("override.json", R"({"RoundTime": 30})");
    RemoteConfigClient client(settings);
    // No fetch has run yet, so the override is already read when the client is constructed.
    EXPECT_EQ(client.GetInt("RoundTime", 120), 30);
    ASSERT_EQ(client.FetchAndWait().Origin, ConfigOrigin::Server);
    EXPECT_EQ(client.GetInt("RoundTime", 120), 30);
    // The override replaces single keys, not the whole document: Name is missing from it and comes
    // from the server.
    EXPECT_EQ(client.GetString("Name"), "blue");
}

TEST_F(RemoteConfigClientIntegrationTest, BrokenOverrideFileIsReportedAndIgnored) {
    TestSupport::TempDir dir;
    RemoteConfigSettings settings; // no URL: local defaults only
    settings.OverrideFile = dir.Write("override.json", "{nope");
    // Must be announced before the client is built, because the constructor reads the file and
    // logs the error.
    strict.ExpectError("Remote configuration override " + settings.OverrideFile.string() + " ignored", 1);
    RemoteConfigClient client(settings);
    strict.Check();
    // A number beyond a double is the parser's range error, not a syntax error: ignored the same way.
    dir.Write("override.json", R"({"RoundTime": 1e999})");
    strict.ExpectError("Remote configuration override " + settings.OverrideFile.string() + " ignored", 1);
    RemoteConfigClient huge(settings);
    strict.Check();
    EXPECT_EQ(huge.GetInt("RoundTime", 120), 120);
    // Without a URL the fetch still completes, with the default origin and no error line for the
    // strict log.
    auto r = client.FetchAndWait();
    EXPECT_EQ(r.Origin, ConfigOrigin::Default);
    EXPECT_EQ(client.GetInt("RoundTime", 120), 120);
}

TEST_F(RemoteConfigClientIntegrationTest, NonWebUrlIsRefused) {
    TestSupport::TempDir dir;
    // The file exists and holds a valid document, so getting 120 below shows that the file scheme
    // was refused, not that reading failed.
    dir.Write("doc.json", R"({"RoundTime": 95})");
    RemoteConfigClient client(Settings("file://" + (dir.Path() / "doc.json").string()));
    auto r = client.FetchAndWait();
    EXPECT_EQ(r.Origin, ConfigOrigin::Default);
    EXPECT_EQ(client.GetInt("RoundTime", 120), 120);
}

TEST_F(RemoteConfigClientIntegrationTest, NumbersBeyondTheTypeReadGiveTheFallback) {
    TestSupport::TempDir dir;
    RemoteConfigSettings settings;
    // 1e300 and the text "1e39" fit a double but exceed the float maximum of about 3.4e38, so a
    // plain cast would not give a usable value. Fine is the control: an ordinary number must still
    // come through.
    settings.OverrideFile =
        dir.Write("override.json", R"({"Huge": 1e300, "HugeText": "1e39", "Big": 5000000000,
                                                          "Fine": -2.5})");
    RemoteConfigClient client(settings);
    EXPECT_EQ(client.GetFloat("Huge", 1.5f), 1.5f);
    EXPECT_EQ(client.GetFloat("HugeText", 1.5f), 1.5f);
    EXPECT_EQ(client.GetInt("Big", 3), 3);
    EXPECT_EQ(client.GetFloat("Fine", 1.5f), -2.5f);
}
