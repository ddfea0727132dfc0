/*
 * Looks up texts by key in the loaded localization table and keeps the text widgets bound to a key
 * up to date. Bind, BindFormat and BindMultikey store the key and its options through
 * FindOrCreate, then Fill computes the text and sets it. A culture change or ReloadResources runs
 * Fill again from the stored options, so a binding holds keys and parameters, not finished text.
 * Bindings are indexed by widget address and can outlive their widget, so IsAlive has to pass
 * before a later refill touches one.
 */
#include "progress/Locale.h"

#include "progress/CultureManager.h"
#include "progress/LocaleExt.h"

#include "engine/app/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace Progress {

// The first Locale constructed and not yet destroyed since; not owned. Further ones do not replace
// it.
Locale* Locale::s_instance = nullptr;

namespace {
// An empty key gives empty text without a warning. A key that is missing and a key whose text is
// empty are treated alike.
std::string ValueFromTable(std::string_view key, bool checkIfEmpty) {
    if (key.empty()) return {};
    const LocaleTable& table = LocalizationLoader::Localization();
    auto it = table.find(std::string(key));
    if (it == table.end() || it->second.empty()) {
        if (checkIfEmpty) Engine::Log::Warn("Locale: no text for key \"{}\"", key);
        return {};
    }
    return LocaleExt::RemoveControlCharacters(it->second);
}

// {n} -> params[n]; "{{" and "}}" are literal braces; anything else is kept.
std::string ApplyFormat(std::string_view format, const std::vector<std::string>& params) {
    // One pass from left to right. Inserted parameters are not scanned again, so a "{1}" inside a
    // parameter stays as it is. With the parameters 3 and 10, "{0}/{1} {{x}}" gives "3/10 {x}".
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Tested before the placeholder, so "{{0}}" comes out as "{0}" and not as a parameter.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            // Needs one to three characters between the braces: "{}" and "{1234}" stay literal,
            // and the index cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (format[j] < '0' || format[j] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(format[j] - '0');
                }
                // An index without a parameter falls through, so "{2}" with two parameters is
                // copied unchanged.
                if (digits && index < params.size()) {
                    out.append(params[index]);
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(c);
    }
    return out;
}
} // namespace

Locale::Locale() {
    if (!s_instance) s_instance = this;
}

// The culture handlers capture this, so they must be gone before the object is.
Locale::~Locale() {
    for (auto& [text, binding] : _bindings)
        binding.CultureSubscription.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

// Ends the refills and forgets the widgets; s_instance stays set until the destructor.
void Locale::OnDestroy() {
    for (auto& [text, binding] : _bindings)
        binding.CultureSubscription.Dispose();
    _bindings.clear();
}

std::string Locale::GetValue(std::string_view key, bool checkIfEmpty) const {
    return ValueFromTable(key, checkIfEmpty);
}

// True also for a key whose text is empty, where GetValue returns nothing.
bool Locale::ContainsKey(std::string_view key) const {
    const LocaleTable& table = LocalizationLoader::Localization();
    return table.find(std::string(key)) != table.end();
}

// Works before a Locale exists, since both paths read the same table.
std::string Locale::GetLocal(std::string_view key, bool checkIfEmpty) {
    if (s_instance) return s_instance->GetValue(key, checkIfEmpty);
    return ValueFromTable(key, checkIfEmpty);
}

void Locale::ReloadResources() {
    LocalizationLoader::ReloadResources();
    // Runs after the reload so that Fill sees the new table. Dead bindings are skipped here, not
    // removed.
    for (auto& [text, binding] : _bindings)
        if (IsAlive(binding)) Fill(binding);
}

std::string Locale::ParsedValue(std::string_view key, char separator) const {
    std::string out;
    std::size_t start = 0;
    // With <= the piece after the last separator is visited too; start then becomes size + 1 and
    // ends the loop. With '+' as separator, "a++b" gives the pieces "a", "" and "b"; the empty one
    // is dropped and no separator is put back between the results.
    while (start <= key.size()) {
        std::size_t end = key.find(separator, start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view piece = key.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || LocaleExt::HasIgnoreString(piece, IgnoreStrings)) continue;
        if (LocaleExt::HasIgnoreString(piece, CombineWithoutProcessing))
            out += LocaleExt::RemoveSymbols(piece, CombineWithoutProcessing);
        else
            out += GetValue(piece);
    }
    return out;
}

std::string Locale::LocalizeFormat(std::string_view key, const std::vector<std::string>& params,
                                   bool localizeParams) const {
    std::string format = GetValue(key);
    // Without parameters the text is not formatted at all, so doubled braces stay doubled.
    if (params.empty()) return format;
    if (!localizeParams) return ApplyFormat(format, params);
    std::vector<std::string> looked;
    looked.reserve(params.size());
    // Each parameter is itself a key here; one without a text becomes an empty string but keeps
    // its index.
    for (const std::string& p : params)
        looked.push_back(GetValue(p));
    return ApplyFormat(format, looked);
}

std::string Locale::FormatText(std::string_view format, const std::vector<std::string>& params) {
    return ApplyFormat(format, params);
}

// Asks the scene by the owner's id and only compares the widget pointer with null, so it can be
// called when the widget no longer exists.
bool Locale::IsAlive(const LocaleBinding& binding) const {
    return binding.Text && GetScene().Resolve(binding.Owner) != nullptr;
}

// Gives the widget's single binding with its options reset; the caller sets the new ones and calls
// Fill.
LocaleBinding& Locale::FindOrCreate(Engine::Text& text) {
    auto [it, created] = _bindings.try_emplace(&text);
    LocaleBinding& binding = it->second;
    binding.Text = &text;
    // Renewed on every call, since a new widget may sit at the address of one that is gone.
    binding.Owner = text.Object().Id();
    if (created) {
        binding.Id = _nextId++;
        const Engine::Text* widget = &text;
        // Subscribed once per binding, so binding again does not add a second refill. The handler
        // looks the widget up by address each time instead of holding a reference to the binding,
        // which may have been erased.
        binding.CultureSubscription =
            CultureManager::CultureChanged().Subscribe([this, widget](const std::string&) {
                auto found = _bindings.find(widget);
                if (found != _bindings.end() && IsAlive(found->second)) Fill(found->second);
            });
    }
    // Clears what an earlier bind left behind: after BindMultikey, a plain Bind would otherwise
    // still split its key at the old separator.
    binding.MultiKeys.clear();
    binding.LocalizeParams = false;
    binding.KeySeparator = 0;
    binding.CheckIfEmpty = false;
    return binding;
}

void Locale::Fill(LocaleBinding& binding) const {
    // A separator of 0 means the key is looked up whole.
    if (binding.KeySeparator != 0)
        binding.Text->SetText(ParsedValue(binding.Key, binding.KeySeparator));
    else
        binding.Text->SetText(LocalizeFormat(binding.Key, binding.MultiKeys, binding.LocalizeParams));
}

void Locale::Bind(Engine::Text& text, std::string_view key) {
    LocaleBinding& binding = FindOrCreate(text);
    binding.Key.assign(key);
    Fill(binding);
}

void Locale::BindFormat(Engine::Text& text, std::string_view key, bool localizeParams,
                        std::vector<std::string> formatParams) {
    LocaleBinding& binding = FindOrCreate(text);
    binding.Key.assign(key);
    binding.LocalizeParams = localizeParams;
    // Kept as passed in, so parameters that are keys are looked up again in the new language.
    binding.MultiKeys = std::move(formatParams);
    Fill(binding);
}

void Locale::BindMultikey(Engine::Text& text, std::string_view key, char keySeparator, bool checkIfEmpty) {
    LocaleBinding& binding = FindOrCreate(text);
    binding.Key.assign(key);
    binding.KeySeparator = keySeparator;
    binding.CheckIfEmpty = checkIfEmpty;
    Fill(binding);
}

void Locale::RemoveDeadBindings() {
    for (auto it = _bindings.begin(); it != _bindings.end();) {
        if (IsAlive(it->second)) {
            ++it;
            continue;
        }
        // Disposed before the erase, because the subscription handle is stored in the binding
        // itself.
        it->second.CultureSubscription.Dispose();
        it = _bindings.erase(it);
    }
}

} // namespace Progress
