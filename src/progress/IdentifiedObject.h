#pragma once
// Base of the settings assets found by a short text id that entities carry
// inline (skin groups and skins): the id as a 32-byte fixed string.
#include "progress/FixedString.h"

#include <string>

namespace Progress {

class IdentifiedObject {
public:
    explicit IdentifiedObject(std::string id = {}) : _id(std::move(id)) {}
    FixedString32 Id() const { return FixedString32(_id); }
    // The id as designed (it may be longer than the fixed string holds; the loader refuses such ids).
    const std::string& IdText() const { return _id; }

protected:
    std::string _id;
};

} // namespace Progress
