#pragma once
// A stat bonus a skin group advertises: a localisation key describing it and
// a fraction, shown as the fraction x 100 followed by "%". No game rule reads it.
#include <string>

namespace Progress {

struct BoostData {
    std::string _description;
    float _percentage = 0.03f;

    const std::string& DescriptionKey() const { return _description; }
    float Percentage() const { return _percentage; }
};

} // namespace Progress
