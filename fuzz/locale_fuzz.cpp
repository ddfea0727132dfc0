// The locale text: any bytes parse into a table without throwing, and the
// table written back as "key:value" lines parses to the same table.
#include "FuzzSupport.h"

#include "progress/LocalizationLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Bytes(data, size);
    Progress::LocaleTable table;
    try {
        Progress::LocalizationLoader::Parse(text, table);
    } catch (const std::exception& e) {
        Fuzz::Finding(std::string("parsing threw: ") + e.what());
    }
    std::string written;
    for (const auto& [key, value] : table) {
        if (key.empty() || key.starts_with("//") || key.find(':') != std::string::npos ||
            key.find('\n') != std::string::npos)
            Fuzz::Finding("a key that no line can hold: " + key);
        if (value.find('\n') != std::string::npos || value.find("::") != std::string::npos ||
            value.starts_with(':') || value.ends_with(':'))
            Fuzz::Finding("a value that no line can hold under " + key);
        written += key + ":" + value + "\n";
    }
    Progress::LocaleTable again;
    Progress::LocalizationLoader::Parse(written, again);
    if (again != table) Fuzz::Finding("the table written back parses differently");
    return 0;
}
