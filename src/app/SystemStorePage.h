#pragma once
// The store page opened by the system: SDL's URL opener (the store app on a
// phone, the browser on a desktop).
#include "engine/services/StorePage.h"

namespace App {

class SystemStorePage final : public Engine::IStorePage {
public:
    bool Open(const std::string& url) override;
};

} // namespace App
