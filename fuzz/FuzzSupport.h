#pragma once
// What every fuzz target checks, in one place: a loader either accepts an input
// or refuses it with a DataError that names the file (and, for a document that
// is valid JSON, where in it); any other exception, a crash or a sanitizer
// report is a finding. Findings abort, so libFuzzer keeps the input.
#include "engine/app/DataError.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// Reports a broken promise of the code under test and aborts.
[[noreturn]] void Finding(const std::string& what);

// The shipped assets folder of the source tree.
const std::filesystem::path& ShippedAssets();

// A private copy of the shipped assets, made once per process and removed at
// exit; targets overwrite one file of it with the input.
const std::filesystem::path& ScratchAssets();
// A private empty folder, removed at exit.
const std::filesystem::path& ScratchDir();

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A refusal must name the file it was about; when requireKeyPath, also the key
// path (the input parsed as a JSON object and the error is inside it) - or, for
// a key missing at the top, the key itself ("missing \"root\"").
void ExpectNamed(const Engine::DataError& error, const std::string& file, bool requireKeyPath);

// Runs load(); a DataError is checked with ExpectNamed and swallowed, anything
// else thrown is a finding. Returns true when load() returned.
template <class Load> bool AcceptsOrNames(const std::string& file, bool requireKeyPath, Load&& load) {
    try {
        load();
        return true;
    } catch (const Engine::DataError& e) {
        ExpectNamed(e, file, requireKeyPath);
    } catch (const std::exception& e) {
        Finding(std::string("escaped as ") + typeid(e).name() + " instead of a DataError: " + e.what());
    }
    return false;
}

// True when text is one JSON object (so errors inside it have key paths).
bool IsJsonObject(std::string_view text);

} // namespace Fuzz
