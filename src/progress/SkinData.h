#pragma once
// One skin: the harvester's body and reel models, its trucks' body model, the
// companion drone's model, the colour of harvester, trucks and markers, the explosion's colour gradient
// and whether the explosion throws wheels. A variant of its SkinGroup.
#include "progress/IdentifiedObject.h"

#include <glm/vec4.hpp>

#include <string>

namespace Progress {

class SkinGroup;

class SkinData : public IdentifiedObject {
public:
    explicit SkinData(std::string id = {}) : IdentifiedObject(std::move(id)) {}

    // Fields in declaration order.
    // The harvester model: a model-library name, and the SkinObject template of that name.
    std::string _prefab;
    // The companion drone's model: a model-library name, and the SkinModel template of that name.
    std::string _droneModelPrefab;
    // The reel's model, by model-library name.
    std::string _reelModel;
    // The trucks' body model: a model-library name, and the truck body template of that name.
    std::string _truckModel;
    glm::vec4 _color{1.0f};
    // Name of a destruction gradient preset of the skin list.
    std::string _destructionParticlesGradient;
    bool _hasWheels = true;

    const std::string& Prefab() const { return _prefab; }
    const std::string& DroneModelPrefab() const { return _droneModelPrefab; }
    const std::string& ReelModel() const { return _reelModel; }
    const std::string& TruckModel() const { return _truckModel; }
    const glm::vec4& Color() const { return _color; }
    const std::string& DestructionParticlesGradient() const { return _destructionParticlesGradient; }
    bool HasWheels() const { return _hasWheels; }

    // The group holding this variant and its index there (set when the group is loaded).
    const SkinGroup* Group() const { return _group; }
    int IndexInGroup() const { return _indexInGroup; }

private:
    friend class SkinGroup;
    const SkinGroup* _group = nullptr;
    int _indexInGroup = -1;
};

} // namespace Progress
