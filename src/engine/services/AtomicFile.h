#pragma once
// Durable whole-file writes: a reader (or the next start after a crash) sees
// either the old contents or the new ones, never a torn mix.
#include "engine/services/FileSystem.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Writes contents to a temporary file next to path, fsyncs it, renames it over
// path and fsyncs the folder. Creates the folder when missing. Returns false and
// fills error (naming the path and the system reason) when any step fails; the
// old file is then untouched.
// The overloads without a FileSystem use the real one.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);
bool WriteFileAtomically(FileSystem& fs, const std::filesystem::path& path, std::string_view contents,
                         std::string& error);

// Reads a whole file. Returns false and fills error when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, std::string& error);
bool ReadWholeFile(FileSystem& fs, const std::filesystem::path& path, std::string& contents,
                   std::string& error);

// A name next to path for keeping an unreadable file aside:
// "<file>.unreadable-YYYYMMDD-HHMMSS" (UTC), with "-N" added when taken.
std::filesystem::path MakeAsidePath(const std::filesystem::path& path);
std::filesystem::path MakeAsidePath(FileSystem& fs, const std::filesystem::path& path);

} // namespace Engine
