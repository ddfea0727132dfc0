#include "engine/app/DataError.h"

namespace Engine {

namespace {
// Control characters (a NUL above all, which ends the text wherever what() is
// printed) are shown as \u00XX, so a key or value made of them stays visible.
std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Compose(const std::string& file, const std::string& keyPath, const std::string& value,
                    const std::string& problem) {
    std::string out = file;
    if (!keyPath.empty()) out += (out.empty() ? "" : ": ") + Printable(keyPath);
    out += (out.empty() ? "" : ": ") + Printable(problem);
    if (!value.empty()) out += " (value: " + Printable(value) + ")";
    return out;
}
} // namespace

// Compose reads the strings before they are moved from, because the base class is initialized
// before the members.
DataError::DataError(std::string file, std::string keyPath, std::string value, const std::string& problem)
    : std::runtime_error(Compose(file, keyPath, value, problem)), _file(std::move(file)),
      _keyPath(std::move(keyPath)), _value(std::move(value)) {}

} // namespace Engine
