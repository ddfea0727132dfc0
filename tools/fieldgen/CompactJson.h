#pragma once
// Writes JSON indented like a hand-edited file, but keeps every value whose
// one-line form is short (a plant, a dot, a vector) on one line, so generated
// assets stay small and their diffs show one changed plant as one changed line.
#include <nlohmann/json.hpp>

#include <string>

namespace FieldGen {

std::string WriteCompactJson(const nlohmann::ordered_json& value);

} // namespace FieldGen
