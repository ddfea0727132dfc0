/*
 * Loads one culture's text into a single shared key-value table and signals listeners once it is
 * filled. The table, the raw text cache and the root folder live in one static state object that
 * the static methods share. A load takes the culture's text from the cache, or reads it from disk
 * and caches it, then parses it into the cleared table. Set the root before the first lookup,
 * because that lookup triggers the load.
 */
#include "progress/LocalizationLoader.h"

#include "progress/CultureManager.h"
#include "progress/SupportedCultures.h"

#include <fstream>
#include <sstream>

namespace Progress {

namespace {
struct LoaderState {
    std::filesystem::path root;
    LocaleTable localeKvp;
    bool loaded = false;
    std::string loadedCulture;
    // culture -> the text of its resource (only resources that were found)
    std::map<std::string, std::string, std::less<>> preLoadedCache;
    SignalsFramework::Signal<const LocaleTable*> localLocaleLoaded;
};

LoaderState& LoaderData() {
    static LoaderState state;
    return state;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it yields an empty string rather than
    // nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}
} // namespace

const SignalsFramework::Signal<const LocaleTable*>& LocalizationLoader::LocalLocaleLoaded() {
    return LoaderData().localLocaleLoaded;
}

void LocalizationLoader::SetResourceRoot(std::filesystem::path root) {
    // Cached texts are keyed by culture alone, so those read under the old root must go before the
    // new one applies.
    Reset();
    LoaderData().root = std::move(root);
}

const std::filesystem::path& LocalizationLoader::ResourceRoot() {
    return LoaderData().root;
}

// Keeps the root and the signal's subscribers; the next Localization() call loads again.
void LocalizationLoader::Reset() {
    LoaderState& s = LoaderData();
    s.localeKvp.clear();
    s.loaded = false;
    s.loadedCulture.clear();
    s.preLoadedCache.clear();
}

// Returns the same table object each time, but a reload clears it, so don't hold references to its
// entries across one.
const LocaleTable& LocalizationLoader::Localization() {
    if (!LoaderData().loaded) ReloadResources();
    return LoaderData().localeKvp;
}

const std::string& LocalizationLoader::LoadedCulture() {
    return LoaderData().loadedCulture;
}

// A culture already cached is parsed again from memory; its file is read again only after Reset().
void LocalizationLoader::ReloadResources() {
    const std::string& current = CultureManager::CurrentCulture();
    if (current != SupportedCultures::English && LoadCheckCulture(current))
        LoadResources(current);
    else
        LoadResources(SupportedCultures::English);
}

std::optional<std::filesystem::path> LocalizationLoader::ConstructCulturePath(std::string_view culture) {
    if (!SupportedCultures::IsWellFormedName(culture)) return std::nullopt;
    return LoaderData().root / std::string(LocalizationDir) / std::string(culture) /
           std::string(LocaleFileName);
}

bool LocalizationLoader::LoadCheckCulture(std::string_view culture) {
    if (CachedResource(culture)) return true;
    auto path = ConstructCulturePath(culture);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

const std::string* LocalizationLoader::CachedResource(std::string_view culture) {
    auto& cache = LoaderData().preLoadedCache;
    auto it = cache.find(culture);
    return it == cache.end() ? nullptr : &it->second;
}

void LocalizationLoader::LoadResources(std::string_view culture) {
    LoaderState& s = LoaderData();
    s.localeKvp.clear();
    // Set before the read, so a missing resource counts as loaded and Localization() doesn't retry
    // the disk on every call.
    s.loaded = true;
    s.loadedCulture.assign(culture);
    const std::string* text = CachedResource(culture);
    if (!text) {
        auto path = ConstructCulturePath(culture);
        std::optional<std::string> read = path ? ReadText(*path) : std::nullopt;
        if (!read) return;
        // Map nodes don't move, so this pointer stays valid when other cultures are added, until
        // the cache is cleared.
        text = &s.preLoadedCache.emplace(std::string(culture), std::move(*read)).first->second;
    }
    Parse(*text, s.localeKvp);
    s.localLocaleLoaded.Fire(static_cast<const LocaleTable*>(&s.localeKvp));
}

void LocalizationLoader::Parse(std::string_view text, LocaleTable& table) {
    std::string value;
    std::size_t lineStart = 0;
    // The last line sets lineStart to size + 1, which ends the loop; <= keeps substr within range.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find(SplitLine, lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + SplitLine.size();
        if (line.empty()) continue;

        std::string_view key;
        bool haveKey = false;
        value.clear();
        std::size_t pieceStart = 0;
        while (pieceStart <= line.size()) {
            std::size_t pieceEnd = line.find(SplitDSV, pieceStart);
            if (pieceEnd == std::string_view::npos) pieceEnd = line.size();
            std::string_view piece = line.substr(pieceStart, pieceEnd - pieceStart);
            pieceStart = pieceEnd + SplitDSV.size();
            if (piece.empty()) continue;
            if (!haveKey) {
                key = piece;
                haveKey = true;
                continue;
            }
            // Empty pieces never reach here, so "a:b::c" gives key "a" and value "b:c", while "a:"
            // stores "a" with an empty value.
            if (!value.empty()) value.append(SplitDSV);
            value.append(piece);
        }
        if (!haveKey || key.starts_with("//")) continue;
        table.insert_or_assign(std::string(key), value);
    }
}

} // namespace Progress
