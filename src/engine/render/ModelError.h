#pragma once
// A model file that cannot be used: which file, which key (a JSON path such as
// "primitives[2].size"), which value, and what is wrong with it.
#include "engine/app/DataError.h"

namespace Engine {

class ModelError : public DataError {
public:
    using DataError::DataError;
};

} // namespace Engine
