#include "engine/services/StorePage.h"

namespace Engine {

bool IsStoreAppId(std::string_view id) {
    if (id.size() < 3 || id.size() > 150) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(id.front()) || id.back() == '.') return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (c == '.') {
            if (id[i - 1] == '.') return false;
            continue;
        }
        if (!letter(c) && !digit(c) && c != '_') return false;
    }
    return true;
}

std::string StorePageUrl(std::string_view id) {
#if defined(__ANDROID__)
    return "market://details?id=" + std::string(id);
#elif defined(__APPLE__)
    std::string digits;
    for (char c : id)
        if (c >= '0' && c <= '9') digits += c;
    return "itms-apps://itunes.apple.com/app/id" + digits + "?action=write-review";
#else
    return "https://play.google.com/store/apps/details?id=" + std::string(id);
#endif
}

} // namespace Engine
