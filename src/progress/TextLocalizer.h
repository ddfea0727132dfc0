#pragma once
// Binds the text widget on its object to Key when it starts.
#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine {
class Text;
}

namespace Progress {

class TextLocalizer : public Engine::Behaviour {
public:
    std::string Key;

protected:
    void Start() override;

private:
    Engine::Text* _text = nullptr;
};

} // namespace Progress
