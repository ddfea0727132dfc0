/*
 * Checks how settings groups combine local entries with remote values, and when the AB assignment
 * and the device id are stored. Local entries are placed in _localProperties before
 * SettingsManager or PushLocalDefaults takes them in, and remote values count once
 * RemoteConfigUpdater::Init has been given a client. That client is fed from an override file in
 * the test folder, so no server is involved.
 */
#include "ProgressFixture.h"

#include "engine/services/RemoteConfigClient.h"
#include "progress/SettingsManager.h"

#include "support/LogCapture.h"

using namespace Progress;

namespace {

// Fills a value of each type although SettingType says Int, so one entry can answer GetInt,
// GetFloat, GetString, GetBool and GetLong.
LocalSettingsData Local(const char* id, bool remote, int i, float f) {
    LocalSettingsData d;
    d.Id = id;
    d.UseRemoteSettings = remote;
    d.SettingType = SettingType::Int;
    d.IntValue = i;
    d.FloatValue = f;
    d.StringValue = "local";
    d.BoolValue = true;
    d.LongValue = i;
    return d;
}

class SettingsTest : public ProgressTests::ProgressFixture {
protected:
    // A remote configuration whose values come from a local override file.
    std::unique_ptr<Engine::RemoteConfigClient> RemoteWith(const std::string& json) {
        Engine::RemoteConfigSettings s;
        s.OverrideFile = dir.Write("remote_override.json", json);
        return std::make_unique<Engine::RemoteConfigClient>(s);
    }
};

} // namespace

TEST_F(SettingsTest, RemoteValuesApplyOnlyWhereTheLocalSettingAllowsIt) {
    auto remote = RemoteWith(R"({"Pinned": 99, "Open": 42, "OnlyRemote": 7, "OpenF": 0.75})");
    MonetizationSettings m;
    m._localProperties = {Local("Pinned", false, 3, 0.5f), Local("Open", true, 4, 0.5f),
                          Local("OpenF", true, 4, 0.5f), Local("OpenMissing", true, 5, 1.5f)};
    GameSettings g;
    UISettings u;
    FXSettings fx;
    SFXSettings sfx;
    SettingsManager manager(g, u, m, fx, sfx);
    EXPECT_TRUE(SettingsManager::IsReady());
    // The static holds the address of this local object, so it must not be used after the test.
    // The fixture's reset clears it.
    EXPECT_EQ(Settings::MonetizationSettings, &m);

    struct Case {
        const char* key;
        // The same keys are asked twice, before and after Init, so a difference between the
        // columns comes from the remote values alone.
        int withoutRemote, withRemote;
    };
    const Case cases[] = {
        {"Pinned", 3, 3},      // local, not remote-enabled: the remote value is ignored
        {"Open", 4, 42},       // remote-enabled: remote wins
        {"OpenMissing", 5, 5}, // remote-enabled but not served: the local value
        {"OnlyRemote", 0, 7},  // no local entry: zero default, remote when served
        {"Nowhere", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.GetInt(c.key), c.withoutRemote) << c.key << " before remote";
    RemoteConfigUpdater::Init(*remote, "device-1");
    for (const auto& c : cases)
        EXPECT_EQ(m.GetInt(c.key), c.withRemote) << c.key << " with remote";
    EXPECT_FLOAT_EQ(m.GetFloat("OpenF"), 0.75f);
    EXPECT_FLOAT_EQ(m.GetFloat("Pinned"), 0.5f);
    EXPECT_EQ(m.GetString("Pinned"), "local");
    EXPECT_TRUE(m.GetBool("OpenMissing"));
    // Remote values reach the other typed getters too: the local LongValue was 4.
    EXPECT_EQ(m.GetLong("Open"), 42);
}

TEST_F(SettingsTest, DuplicateLocalIdsKeepTheFirstAndWarnOncePerDuplicate) {
    TestSupport::LogCapture log;
    UISettings u;
    u._localProperties = {Local("A", false, 1, 0), Local("A", false, 2, 0), Local("B", false, 3, 0),
                          Local("A", false, 4, 0)};
    u.PushLocalDefaults();
    EXPECT_EQ(u.GetInt("A"), 1);
    // Three entries share the id A. The first supplies the value 1 and the other two cause one
    // warning each.
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0], "UISettings Contains duplicate of local settings. Id - A Ignoring.");
}

TEST_F(SettingsTest, ABAssignmentIsTakenOnlyFromServerAnswers) {
    auto remote = RemoteWith(R"({"ABTestGroup": "b", "ABTestName": "t1"})");
    RemoteConfigUpdater::Init(*remote, "device-1"); // no URL: completes at the next Update
    EXPECT_EQ(remote->CustomUserId(), "device-1");
    remote->Update();
    // The override file does hold a group and a test name, but the answer's origin is still
    // Default, so they are not taken up.
    EXPECT_EQ(remote->Origin(), Engine::ConfigOrigin::Default);
    EXPECT_EQ(GameData::CurrentABGroup(), "") << "a default answer leaves the assignment alone";

    for (auto origin : {Engine::ConfigOrigin::Cached, Engine::ConfigOrigin::Default}) {
        RemoteConfigUpdater::UpdateABGroup({origin, "", 0});
        EXPECT_EQ(GameData::CombinedAB(), "");
    }
    // The remote values are unchanged and only the origin differs. A Server answer stores the
    // group and test name and combines them as t1:b.
    RemoteConfigUpdater::UpdateABGroup({Engine::ConfigOrigin::Server, "", 200});
    EXPECT_EQ(GameData::CurrentABGroup(), "b");
    EXPECT_EQ(GameData::CurrentABTest(), "t1");
    EXPECT_EQ(GameData::CombinedAB(), "t1:b");
    auto records = GameData::TakePendingABRecords();
    ASSERT_EQ(records.size(), 1u);
    // No earlier assignment existed, so the single record is an "add" with no "remove" before it.
    EXPECT_EQ(records[0].Action, "add");
}

TEST_F(SettingsTest, DeviceIdIsMadeOnceAndKept) {
    std::string id = RemoteConfigUpdater::DeviceId(*prefs);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(RemoteConfigUpdater::DeviceId(*prefs), id);
    // The new id has to reach the disk first, because OpenPreferences builds a fresh store from
    // the folder and would otherwise lead to a different id.
    ASSERT_TRUE(prefs->Flush());
    OpenPreferences();
    EXPECT_EQ(RemoteConfigUpdater::DeviceId(*prefs), id);
}
