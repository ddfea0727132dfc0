#pragma once
// What the box and circle producers share: a static producer writes its detector's shapes once
// when the entity is set up, a moving one again every frame while its container has an entity.
// Shapes travel through the begin-frame command buffer, so detection in a frame sees the shapes
// written during the frame before.
#include "core/IUpdatable.h"
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

namespace EntitiesExt {
class EntityContainer;
}

namespace Detection {

class DetectionShapeProducer : public Engine::Behaviour,
                               public EntitiesExt::IEntitySupplier,
                               public Core::IUpdatable {
public:
    bool _isStatic = true;
    EntitiesExt::EntityContainer* _entityContainer = nullptr;

    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;
    void OnSystemUpdate(float deltaTime) override;
    // Replaces the detector's shape buffer with the shapes of the markers now, if its entity exists.
    virtual void InsertDetectionPoints() = 0;

protected:
    DetectionShapeProducer() = default;
    void OnDisable() override;
    // The container has an entity to write to.
    bool CanWrite() const;
};

} // namespace Detection
