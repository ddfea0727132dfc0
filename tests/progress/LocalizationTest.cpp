/*
 * Checks the path from locale files to widgets: the loader parses a culture's file into a table,
 * CultureManager selects the culture, and Locale reads the table and refills bound widgets when
 * the culture changes. Loader and manager keep static state, so LocaleFiles points the resource
 * root at its own folder and resets the culture at both ends of a test. Files have to be written
 * before the first read, because the table is loaded on demand.
 */
#include "progress/CultureManager.h"
#include "progress/Locale.h"
#include "progress/LocaleExt.h"
#include "progress/LocalizationLoader.h"
#include "progress/SupportedCultures.h"

#include "engine/app/AppLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Progress;
namespace fs = std::filesystem;

namespace {
// A resource folder of its own holding the given cultures' locale files.
class LocaleFiles {
public:
    LocaleFiles() {
        LocalizationLoader::SetResourceRoot(_dir.Path());
        CultureManager::Reset();
    }
    ~LocaleFiles() {
        // The root is static and _dir is destroyed right after this body, so it is cleared here to
        // keep later loads from looking in that folder.
        LocalizationLoader::SetResourceRoot({});
        CultureManager::Reset();
    }
    void Write(const std::string& culture, const std::string& text) {
        _dir.Write("Localization/" + culture + "/locale", text);
    }
    const fs::path& Root() const { return _dir.Path(); }

private:
    TestSupport::TempDir _dir;
};

fs::path ShippedAssets() {
    // Climbs from this source file through tests/progress and tests to the project root, so the
    // test needs the source tree in place at run time.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// Members are built in declaration order: the scene takes the loop and the locale is created
// inside the scene, so they cannot be reordered.
struct LocaleScene {
    Engine::AppLoop loop;
    Engine::Scene scene{loop};
    Progress::Locale& locale = scene.CreateObject("Locale").AddComponent<Progress::Locale>();

    Engine::Text& NewText(const char* name) { return scene.CreateObject(name).AddComponent<Engine::Text>(); }
};
} // namespace

TEST(LocalizationLoaderTest, LinesFollowTheColonAndCommentRules) {
    struct Case {
        const char* Line;
        const char* Key;
        const char* Value; // nullptr: the key is absent
    };
    // A line acts as if split at colons with empty pieces dropped: the first piece is the key and
    // the rest are joined again with single colons. Runs:a::b:::c gives Runs and a:b:c, and :Edge:
    // gives Edge with an empty value. Spaces and a trailing carriage return are kept.
    const Case cases[] = {
        {"Greeting:Hello: world", "Greeting", "Hello: world"},
        {"Double::Value", "Double", "Value"},
        {"Runs:a::b:::c", "Runs", "a:b:c"},
        {":Edge:", "Edge", ""},
        {"OnlyKey", "OnlyKey", ""},
        {"OnlyKeyColon:", "OnlyKeyColon", ""},
        {"//Comment:text", "//Comment", nullptr},
        {"Cr:Value\r", "Cr", "Value\r"},
        {"Spaced : padded ", "Spaced ", " padded "},
    };
    for (const Case& c : cases) {
        LocaleTable table;
        LocalizationLoader::Parse(c.Line, table);
        auto it = table.find(c.Key);
        if (!c.Value) {
            EXPECT_EQ(it, table.end()) << c.Line;
            continue;
        }
        ASSERT_NE(it, table.end()) << c.Line;
        EXPECT_EQ(it->second, c.Value) << c.Line;
    }

    LocaleTable table;
    // Blank lines and a line of colons alone add no entry, and a repeated key takes its last
    // value, so only A and B remain.
    LocalizationLoader::Parse("A:first\n\n\n:::\nB:kept\nA:second\n", table);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table["A"], "second");
    EXPECT_EQ(table["B"], "kept");
}

TEST(LocalizationLoaderTest, LoadsFromTheCulturePathAndAnnouncesIt) {
    LocaleFiles files;
    files.Write("en-US", "Play:PLAY\r\nQuit:Quit\n");
    int loads = 0;
    auto sub = LocalizationLoader::LocalLocaleLoaded().Subscribe([&](const LocaleTable* t) {
        ++loads;
        EXPECT_EQ(t->size(), 2u);
    });
    EXPECT_EQ(*LocalizationLoader::ConstructCulturePath("en-US"), files.Root() / "Localization/en-US/locale");
    EXPECT_EQ(LocalizationLoader::Localization().at("Play"), "PLAY\r"); // kept in the table
    EXPECT_EQ(Locale::GetLocal("Play"), "PLAY");                        // stripped when read
    // Both reads above share one load, so there is one announcement.
    EXPECT_EQ(loads, 1);

    // A missing resource stops with an empty table and no announcement.
    LocalizationLoader::LoadResources("ru-RU");
    EXPECT_TRUE(LocalizationLoader::Localization().empty());
    EXPECT_EQ(loads, 1);
    sub.Dispose();
}

TEST(LocalizationLoaderTest, CultureNamesNeverLeaveTheLocalizationFolder) {
    LocaleFiles files;
    files.Write("en-US", "K:v\n");
    // This is where Localization/../locale leads, so accepting a dotted name would load this file
    // instead of failing.
    std::ofstream(files.Root() / "locale") << "Secret:outside\n";
    // Names are refused by their shape. The last two show that a hyphen must stand between
    // non-empty parts.
    for (const char* bad : {"..", "../..", "en-US/../..", "/etc", "en_US.UTF-8", "", "a--b", "-en"}) {
        EXPECT_FALSE(LocalizationLoader::ConstructCulturePath(bad).has_value()) << bad;
        EXPECT_FALSE(LocalizationLoader::LoadCheckCulture(bad)) << bad;
    }
    CultureManager::SetCurrentCulture("..");
    EXPECT_EQ(CultureManager::CurrentCulture(), CultureManager::DefaultCulture);
}

TEST(CultureManagerTest, SystemLocaleNamesMapToSupportedCultures) {
    struct Case {
        const char* Posix;
        const char* Culture;
    };
    // The language part decides: encoding and @ suffix are ignored, and en_GB maps to the one
    // supported English culture. Unsupported languages and the C and POSIX locales give an empty
    // string.
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru-RU"}, {"uk_UA", "uk-UA"}, {"en_GB@euro", "en-US"}, {"ru", "ru-RU"},
        {"de_DE.UTF-8", ""},      {"C", ""},          {"POSIX", ""},           {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CultureManager::CultureFromLocaleName(c.Posix), c.Culture) << c.Posix;
}

TEST(CultureManagerTest, SettingACultureKeepsItOnlyWithAResourceAndSelectsItsTable) {
    LocaleFiles files;
    files.Write("en-US", "Play:Play\n");
    files.Write("ru-RU", "Play:Играть\n");
    // Set before subscribing, so the starting culture does not show up in announced.
    CultureManager::SetLanguage("en-US");
    std::vector<std::string> announced;
    auto sub =
        CultureManager::CultureChanged().Subscribe([&](const std::string& c) { announced.push_back(c); });

    EXPECT_EQ(Locale::GetLocal("Play"), "Play");
    CultureManager::SetLanguage("ru-RU");
    EXPECT_EQ(CultureManager::CurrentCulture(), "ru-RU");
    EXPECT_EQ(Locale::GetLocal("Play"), "Играть");
    CultureManager::SetLanguage("uk-UA"); // no resource: back to the default, English table
    EXPECT_EQ(CultureManager::CurrentCulture(), CultureManager::DefaultCulture);
    EXPECT_EQ(Locale::GetLocal("Play"), "Play");
    // The failed uk-UA request is announced under the default's name, "English", and never under
    // the requested one.
    EXPECT_EQ(announced, (std::vector<std::string>{"ru-RU", "English"}));
    sub.Dispose();
}

TEST(LocaleTest, MultikeyFormatAndMissingKeys) {
    LocaleFiles files;
    files.Write("en-US", "Win:You win\nOf:{0} of {1}\nFive:five\nTen:ten\nBraces:{{{0}}}\nEmpty:\n");
    LocaleScene s;

    // Splitting at the underscore gives $12$%, x*y and Win. The first keeps its text without the $
    // signs, the second contributes nothing, and Win is looked up in the table.
    EXPECT_EQ(s.locale.ParsedValue("$12$%_x*y_Win", '_'), "12%You win");
    EXPECT_EQ(s.locale.ParsedValue("__Win__", '_'), "You win");
    EXPECT_EQ(s.locale.LocalizeFormat("Of", {"3", "7"}, false), "3 of 7");
    // With true, each argument is itself a key and is translated before it is inserted.
    EXPECT_EQ(s.locale.LocalizeFormat("Of", {"Five", "Ten"}, true), "five of ten");
    // A placeholder without an argument stays as written instead of failing.
    EXPECT_EQ(s.locale.LocalizeFormat("Of", {"1"}, false), "1 of {1}");
    // Doubled braces stand for literal ones, so {{{0}}} is an open brace, the argument and a close
    // brace.
    EXPECT_EQ(s.locale.LocalizeFormat("Braces", {"x"}, false), "{x}");
    EXPECT_EQ(s.locale.GetValue("Missing"), "");
    EXPECT_EQ(s.locale.GetValue("Empty"), "");
    EXPECT_EQ(s.locale.GetValue(""), "");
    // GetValue returns the same empty string for both keys. ContainsKey is what tells an empty
    // entry from an absent one.
    EXPECT_TRUE(s.locale.ContainsKey("Empty"));
    EXPECT_FALSE(s.locale.ContainsKey("Missing"));
    EXPECT_EQ(LocaleExt::RemoveSymbols("$a$b$$", {"$", "b"}), "a");
    EXPECT_FALSE(LocaleExt::HasIgnoreString("abc", {}));
    // The literal is split because a hex escape takes in all hex digits that follow, so \x7fc
    // would be a single escape. The two-byte control character U+0085 is removed, while the
    // two-byte é stays whole.
    EXPECT_EQ(LocaleExt::RemoveControlCharacters("a\tb\x7f"
                                                 "c\xc2\x85"
                                                 "d\xc3\xa9"),
              "abcd\xc3\xa9");
}

TEST(LocaleTest, BoundWidgetsRefillOnCultureChangeKeepOneBindingAndDieWithTheirWidget) {
    LocaleFiles files;
    files.Write("en-US", "Play:Play\nQuit:Quit\nScore:{0} plants\n");
    files.Write("ru-RU", "Play:Играть\nQuit:Выход\nScore:{0} растений\n");
    LocaleScene s;
    Engine::Text& play = s.NewText("Play");
    Engine::Text& score = s.NewText("Score");
    Engine::Text& missing = s.NewText("Missing");
    // Old text shows that binding to an absent key clears the widget.
    missing.SetText("stale");

    LocaleExt::Bind(play, "Quit");
    LocaleExt::Bind(play, "Play"); // bound again: one binding, the latest key
    LocaleExt::BindFormat(score, "Score", {"12"});
    LocaleExt::Bind(missing, "NoSuchKey");
    EXPECT_EQ(play.GetText(), "Play");
    EXPECT_EQ(score.GetText(), "12 plants");
    EXPECT_EQ(missing.GetText(), "");
    // Four bind calls on three widgets: the second Bind on play replaced the first.
    EXPECT_EQ(s.locale.BindingCount(), 3u);

    CultureManager::SetLanguage("ru-RU");
    EXPECT_EQ(play.GetText(), "Играть");
    EXPECT_EQ(score.GetText(), "12 растений");

    s.scene.DestroyImmediate(score.Object());
    CultureManager::SetLanguage("en-US"); // the destroyed widget is not touched
    EXPECT_EQ(play.GetText(), "Play");
    // Clears out the entry of the destroyed score widget, which leaves play and missing.
    s.locale.RemoveDeadBindings();
    EXPECT_EQ(s.locale.BindingCount(), 2u);
}

TEST(LocaleTest, ShippedTablesCoverTheSameKeys) {
    LocalizationLoader::SetResourceRoot(ShippedAssets());
    CultureManager::Reset();
    LocaleTable english;
    for (std::string_view culture : SupportedCultures::Cultures) {
        SCOPED_TRACE(std::string(culture));
        ASSERT_TRUE(LocalizationLoader::LoadCheckCulture(culture));
        LocalizationLoader::LoadResources(culture);
        const LocaleTable& table = LocalizationLoader::Localization();
        EXPECT_FALSE(table.empty());
        // English has to come first in Cultures. Were it later, a culture before it would be
        // compared with an empty table and fail the size check.
        if (culture == SupportedCultures::English) {
            english = table;
            continue;
        }
        for (const auto& [key, value] : english) {
            auto it = table.find(key);
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << key;
        }
        // Every English key was found above, so an equal size rules out extra keys in the
        // translation.
        EXPECT_EQ(table.size(), english.size());
    }
    LocalizationLoader::SetResourceRoot({});
}
