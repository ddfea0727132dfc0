/*
 * Forwards binding requests to the current Locale instance and provides the text helpers that
 * Locale uses for multikeys and table values. The helpers work on bytes and return new strings,
 * leaving their input unchanged.
 */
#include "progress/LocaleExt.h"

#include "progress/Locale.h"

namespace Progress {

void LocaleExt::Bind(Engine::Text& text, std::string_view key) {
    if (Locale* locale = Locale::Instance()) locale->Bind(text, key);
}

void LocaleExt::BindFormat(Engine::Text& text, std::string_view key, std::vector<std::string> params) {
    if (Locale* locale = Locale::Instance()) locale->BindFormat(text, key, false, std::move(params));
}

void LocaleExt::BindFormatLocalizeParams(Engine::Text& text, std::string_view key,
                                         std::vector<std::string> params) {
    if (Locale* locale = Locale::Instance()) locale->BindFormat(text, key, true, std::move(params));
}

void LocaleExt::BindMultikey(Engine::Text& text, std::string_view key, char separator, bool checkIfEmpty) {
    if (Locale* locale = Locale::Instance()) locale->BindMultikey(text, key, separator, checkIfEmpty);
}

bool LocaleExt::HasIgnoreString(std::string_view s, const std::vector<std::string>& strings) {
    // An empty candidate is skipped because find would report it in every string.
    for (const std::string& candidate : strings)
        if (!candidate.empty() && s.find(candidate) != std::string_view::npos) return true;
    return false;
}

// Removes one symbol at a time, in list order, each in a single pass over the previous result.
// Text that joins up around a removal is not searched again for that symbol: taking "ab" out of
// "aabb" leaves "ab".
std::string LocaleExt::RemoveSymbols(std::string_view s, const std::vector<std::string>& symbols) {
    std::string out(s);
    for (const std::string& symbol : symbols) {
        if (symbol.empty()) continue;
        std::string kept;
        kept.reserve(out.size());
        std::size_t from = 0;
        for (std::size_t at = out.find(symbol); at != std::string::npos; at = out.find(symbol, from)) {
            kept.append(out, from, at - from);
            from = at + symbol.size();
        }
        kept.append(out, from, std::string::npos);
        out = std::move(kept);
    }
    return out;
}

std::string LocaleExt::RemoveControlCharacters(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto byte = static_cast<unsigned char>(s[i]);
        // Tabs and line breaks fall in this range too, so table texts lose them.
        if (byte < 0x20 || byte == 0x7F) continue;
        // U+0080..U+009F are encoded as C2 80..C2 9F.
        if (byte == 0xC2 && i + 1 < s.size()) {
            auto next = static_cast<unsigned char>(s[i + 1]);
            // Both bytes are dropped together, since a lone second byte would be invalid UTF-8. C2
            // 85 disappears, while C2 A0, the no-break space, is kept.
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

} // namespace Progress
