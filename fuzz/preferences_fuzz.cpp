// The stored-preferences file: a readable file keeps every key and value
// through a rewrite; an unreadable one is kept aside byte for byte and the
// store starts empty. Nothing throws.
#include "FuzzSupport.h"

#include "engine/services/PreferencesStore.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

// Binary mode keeps line endings untouched, so the result can be compared byte for byte with the
// input. An empty or missing file gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies the store into a sorted map, so that two stores can be compared whatever order Keys
// returns.
std::map<std::string, std::string> Contents(const Engine::PreferencesStore& store) {
    std::map<std::string, std::string> out;
    for (const std::string& key : store.Keys())
        out[key] = store.GetString(key);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = Fuzz::ScratchDir();
    // Files left by the previous input would otherwise be found by the store and make the result
    // depend on the order of inputs.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::string input(Fuzz::Bytes(data, size));
    Fuzz::WriteFile(dir / Engine::PreferencesStore::DefaultFileName, input);
    try {
        Engine::PreferencesStore store(dir);
        std::map<std::string, std::string> before = Contents(store);
        if (!store.SetAsidePath().empty()) {
            if (!before.empty()) Fuzz::Finding("a file kept aside, yet its values are in use");
            if (ReadAll(store.SetAsidePath()) != input)
                Fuzz::Finding("the file kept aside is not the original");
        }
        if (store.WriteBlocked()) Fuzz::Finding("a file in a writable folder could not be kept aside");
        store.SetString("fuzz.touched", "1");
        if (!store.Flush()) Fuzz::Finding("flush failed: " + store.LastFlushError());
        // The snapshot was taken ahead of SetString, so the new key is added by hand. If the input
        // already held it, both sides end up with "1".
        before["fuzz.touched"] = "1";
        // Built after Flush and from the folder alone, so it shows what reached the disk and not
        // what the first store holds in memory.
        Engine::PreferencesStore reopened(dir);
        if (!reopened.SetAsidePath().empty()) Fuzz::Finding("the store's own file reads back as unreadable");
        // Invalid UTF-8 is stored as U+FFFD on purpose; every other value comes back as it was.
        const std::map<std::string, std::string> after = Contents(reopened);
        // Equal sizes together with every old key being found below mean the key sets match; the
        // loop alone would miss a key gained.
        if (after.size() != before.size()) Fuzz::Finding("keys lost or gained through a rewrite");
        for (const auto& [key, value] : before) {
            auto it = after.find(key);
            // Finding must not return here, as the next line dereferences the iterator.
            if (it == after.end()) Fuzz::Finding("key lost through a rewrite: " + key);
            if (it->second != value) Fuzz::Finding("value changed through a rewrite under " + key);
        }
    } catch (const std::exception& e) {
        Fuzz::Finding(std::string("the store threw: ") + e.what());
    }
    return 0;
}
