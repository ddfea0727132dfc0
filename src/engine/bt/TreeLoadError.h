#pragma once
// A behaviour-tree asset that cannot be used: names the file, the key path
// inside it (e.g. "root.children[1].params.ScanDistance"; empty for the whole
// file) and the offending value as JSON text (shortened).
#include "engine/app/DataError.h"

#include <string>

namespace Engine::BT {

class TreeLoadError : public Engine::DataError {
public:
    using Engine::DataError::DataError;
};

} // namespace Engine::BT
