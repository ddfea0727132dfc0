/*
 * Loads a JSON file and reads checked values out of it, turning each mismatch it finds into a
 * ContentError with the file and key path. ParseFile() gives the document, and a node holds only a
 * pointer into it, so the document must outlive its nodes. Required() and At() step down to a
 * child and extend the path, while the typed reads check the JSON type before converting.
 */
#include "progress/ContentNode.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Progress {

nlohmann::json ContentNode::ParseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    // The parser's own exception is turned into a ContentError, so callers have one error type to
    // handle.
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

void ContentNode::Fail(const std::string& message) const {
    throw ContentError(_file, _path, message);
}

// Invalid UTF-8 is replaced instead of throwing, so building a message cannot itself fail on bad
// bytes. The result is at most 60 bytes: 57 of the text and three dots.
std::string ContentNode::Shown() const {
    std::string text = _value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// False for a value that is not an object. A key holding null counts as present, so the optional
// reads below fail on null instead of taking the fallback.
bool ContentNode::Has(const char* key) const {
    return _value->is_object() && _value->contains(key);
}

ContentNode ContentNode::Required(const char* key) const {
    ExpectObject();
    auto it = _value->find(key);
    // Built before the lookup is tested, so the error names the key that is absent.
    std::string path = _path.empty() ? key : _path + "." + key;
    if (it == _value->end()) throw ContentError(_file, path, "missing");
    return ContentNode(*it, _file, std::move(path));
}

void ContentNode::OnlyKeys(std::initializer_list<const char*> allowed) const {
    ExpectObject();
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        bool known = false;
        for (const char* k : allowed)
            known = known || it.key() == k;
        if (!known) {
            // An empty key is shown as "" so the path still names it.
            const std::string key = it.key().empty() ? "\"\"" : it.key();
            std::string path = _path.empty() ? key : _path + "." + key;
            throw ContentError(_file, path, "unknown key");
        }
    }
}

std::size_t ContentNode::Size() const {
    ExpectArray();
    return _value->size();
}

// Checks that the value is a list but not the index, which must be below Size().
ContentNode ContentNode::At(std::size_t index) const {
    ExpectArray();
    return ContentNode((*_value)[index], _file, _path + "[" + std::to_string(index) + "]");
}

void ContentNode::ExpectObject() const {
    if (!_value->is_object()) Fail("expected an object, found " + Shown());
}

void ContentNode::ExpectArray() const {
    if (!_value->is_array()) Fail("expected a list, found " + Shown());
}

std::string ContentNode::String() const {
    if (!_value->is_string()) Fail("expected a text, found " + Shown());
    return _value->get<std::string>();
}

std::string ContentNode::Id() const {
    std::string id = String();
    if (id.empty()) Fail("empty id");
    return id;
}

bool ContentNode::Bool() const {
    if (!_value->is_boolean()) Fail("expected true or false, found " + Shown());
    return _value->get<bool>();
}

std::int64_t ContentNode::Long() const {
    if (_value->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so values above the signed maximum
        // must be caught before get() would wrap them to negative.
        if (_value->is_number_unsigned() &&
            _value->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail("number too large: " + Shown());
        return _value->get<std::int64_t>();
    }
    // A number written as 5.0 or 1e3 is parsed as floating point and still accepted as whole; 2.5
    // is refused. The 9.0e18 bound stays below 2^63, which keeps the cast defined.
    if (_value->is_number_float()) {
        double d = _value->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
            return static_cast<std::int64_t>(d);
    }
    Fail("expected a whole number, found " + Shown());
}

// Goes through Long(), so 3000000000 reads there as a whole number and fails here on the range.
int ContentNode::Int() const {
    std::int64_t v = Long();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail("number out of range: " + Shown());
    return static_cast<int>(v);
}

float ContentNode::Float() const {
    if (!_value->is_number()) Fail("expected a number, found " + Shown());
    double d = _value->get<double>();
    // Compared as a double before narrowing: 1e39 fits a double but not a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail("number out of range: " + Shown());
    return static_cast<float>(d);
}

glm::vec4 ContentNode::Color() const {
    const std::string s = String();
    // The length test comes first, so s[0] is read only from a text of 7 or 9 characters. Checking
    // the digits here means stoi below cannot throw.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Shown());
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // "#FF8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
    return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
}

std::string ContentNode::String(const char* key, const std::string& fallback) const {
    return Has(key) ? Required(key).String() : fallback;
}
bool ContentNode::Bool(const char* key, bool fallback) const {
    return Has(key) ? Required(key).Bool() : fallback;
}
int ContentNode::Int(const char* key, int fallback) const {
    return Has(key) ? Required(key).Int() : fallback;
}
std::int64_t ContentNode::Long(const char* key, std::int64_t fallback) const {
    return Has(key) ? Required(key).Long() : fallback;
}
float ContentNode::Float(const char* key, float fallback) const {
    return Has(key) ? Required(key).Float() : fallback;
}

} // namespace Progress
