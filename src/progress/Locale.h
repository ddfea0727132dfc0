#pragma once
// Fills text widgets from the locale table and keeps them filled: a bound
// widget is re-filled whenever the culture changes. One instance (the first
// created) serves the static GetLocal used for one-off texts.
#include "progress/LocaleBinding.h"
#include "progress/LocalizationLoader.h"

#include "engine/scene/Behaviour.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Text;
}

namespace Progress {

class Locale : public Engine::Behaviour {
public:
    Locale();
    ~Locale() override;

    static Locale* Instance() { return s_instance; }

    // Pieces of a multikey holding one of these are literal text (the symbols removed).
    std::vector<std::string> CombineWithoutProcessing{"$"};
    // Pieces of a multikey holding one of these are dropped.
    std::vector<std::string> IgnoreStrings{"*"};

    // The key's text with control characters removed; "" for an empty or
    // missing key or an empty value.
    std::string GetValue(std::string_view key, bool checkIfEmpty = false) const;
    bool ContainsKey(std::string_view key) const;
    // The same through the instance (or the bare table when there is none).
    static std::string GetLocal(std::string_view key, bool checkIfEmpty = false);
    // Reloads the table and re-fills every bound widget.
    void ReloadResources();

    // The concatenation of a multikey's pieces (see IgnoreStrings and CombineWithoutProcessing).
    std::string ParsedValue(std::string_view key, char separator) const;
    // The key's text used as a format string: {0}, {1}... are the parameters,
    // each first looked up as a key when localizeParams; "{{" and "}}" are braces.
    std::string LocalizeFormat(std::string_view key, const std::vector<std::string>& params,
                               bool localizeParams) const;

    // A format string filled in by the same rule, without a table.
    static std::string FormatText(std::string_view format, const std::vector<std::string>& params);

    void Bind(Engine::Text& text, std::string_view key);
    void BindFormat(Engine::Text& text, std::string_view key, bool localizeParams,
                    std::vector<std::string> formatParams);
    void BindMultikey(Engine::Text& text, std::string_view key, char keySeparator, bool checkIfEmpty);

    // Forgets the bindings whose widget has been destroyed.
    void RemoveDeadBindings();
    std::size_t BindingCount() const { return _bindings.size(); }

protected:
    void OnDestroy() override;

private:
    LocaleBinding& FindOrCreate(Engine::Text& text);
    void Fill(LocaleBinding& binding) const;
    bool IsAlive(const LocaleBinding& binding) const;

    static Locale* s_instance;
    std::unordered_map<const Engine::Text*, LocaleBinding> _bindings;
    int _nextId = 1;
};

} // namespace Progress
