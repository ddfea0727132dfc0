#pragma once
// A plant model source for tests: one mesh and material per model name, made on first request.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "field/IPlantModelSource.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace FieldTests {

class TestPlantModels : public Field::IPlantModelSource {
public:
    bool TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                          const Engine::Material*& material) override {
        auto& m = _models[prefab];
        if (!m.first)
            m = {std::make_unique<Engine::Mesh>(prefab), std::make_unique<Engine::Material>(prefab)};
        mesh = m.first.get();
        material = m.second.get();
        return true;
    }

private:
    std::map<std::string, std::pair<std::unique_ptr<Engine::Mesh>, std::unique_ptr<Engine::Material>>>
        _models;
};

} // namespace FieldTests
