/*
 * Gives each tracked item a slot in a static sphere array that the current system's culling group
 * tests against the camera. Items added before the first Awake wait in a pending list and get
 * slots there; later ones get a slot at once. The item stores its slot index and uses it to move
 * its sphere and ask for visibility. Slots, spheres and the created flag outlive any one system,
 * while the group belongs to the instance and is reached through s_cullingGroup.
 */
#include "field/VisibilitySystem.h"

#include "engine/app/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Graphics.h"
#include "field/IVisibilityItem.h"

#include <algorithm>

namespace Field {

void IVisibilityItem::AddToVisibilitySystem() {
    VisibilitySystem::AddVisibilityItem(this);
}
void IVisibilityItem::RemoveFromVisibilitySystem() {
    VisibilitySystem::RemoveVisibilityItem(this);
}
void IVisibilityItem::UpdateVisibilityPosition() {
    VisibilitySystem::UpdateVisibilityPosition(VisibilityIndex(), Position());
}
bool IVisibilityItem::IsVisible() const {
    return VisibilitySystem::IsItemVisible(VisibilityIndex());
}

VisibilitySystem::VisibilitySystem(Engine::CameraComponent* visibilityTestCamera)
    : _visibilityTestCamera(visibilityTestCamera) {}

VisibilitySystem::~VisibilitySystem() {
    // A behaviour destroyed without its destroy callback (never awoken) holds no group.
    if (s_owner == this) {
        s_owner = nullptr;
        s_cullingGroup = nullptr;
    }
}

void VisibilitySystem::Awake() {
    // Every slot can be freed at once: giving slots back never allocates.
    s_availableIndicies.reserve(MaxSpheres);
    _group = std::make_unique<Engine::CullingGroup>();
    // The owner and group pointers must be set before ApplyCamera, which works through them and
    // otherwise returns without doing anything.
    s_owner = this;
    s_cullingGroup = _group.get();
    ApplyCamera();
    _group->SetBoundingSpheres(s_spheres.data(), MaxSpheres);
    // The count may already be above zero, since items keep their slots when an earlier system is
    // destroyed.
    _group->SetBoundingSphereCount(s_maxIndex);
    if (Engine::Graphics* graphics = Engine::Graphics::Current()) {
        graphics->AddCullingGroup(_group.get());
        _registeredWithGraphics = true;
    }
    // The flag has to be set before the loop, or AddVisibilityItem would put each item back into
    // the pending list.
    s_created = true;
    std::vector<IVisibilityItem*> pending;
    pending.swap(s_pendingItems);
    for (IVisibilityItem* item : pending)
        AddVisibilityItem(item);
}

void VisibilitySystem::SetCamera(Engine::CameraComponent* camera) {
    _visibilityTestCamera = camera;
    if (s_owner == this) ApplyCamera();
}

void VisibilitySystem::ApplyCamera() {
    if (s_owner == nullptr || s_cullingGroup == nullptr) return;
    Engine::CameraComponent* camera = s_owner->_visibilityTestCamera;
    s_cullingGroup->SetTargetCamera(camera ? &camera->GetCamera() : nullptr);
}

void VisibilitySystem::LateUpdate() {
    // A group registered with the graphics is judged there, so this evaluates only when Awake
    // found no graphics.
    if (!_registeredWithGraphics) Evaluate();
}

void VisibilitySystem::Evaluate() {
    if (s_owner == nullptr || s_cullingGroup == nullptr || s_owner->_visibilityTestCamera == nullptr) return;
    // Reading the camera refreshes its pose from its transform.
    s_cullingGroup->SetTargetCamera(&s_owner->_visibilityTestCamera->GetCamera());
    s_cullingGroup->Evaluate();
}

void VisibilitySystem::OnDestroy() {
    // The graphics object was given a raw pointer, so the group is withdrawn before it is freed.
    if (_registeredWithGraphics)
        if (Engine::Graphics* graphics = Engine::Graphics::Current())
            graphics->RemoveCullingGroup(_group.get());
    _registeredWithGraphics = false;
    // If another system has awoken since, the shared pointers are its own and must stay. s_created
    // is left set, so items added while no system exists still get slots, but read as not visible.
    if (s_owner == this) {
        s_owner = nullptr;
        s_cullingGroup = nullptr;
    }
    _group.reset();
}

void VisibilitySystem::AddVisibilityItem(IVisibilityItem* item) {
    if (item == nullptr) return;
    if (!s_created) {
        if (std::find(s_pendingItems.begin(), s_pendingItems.end(), item) == s_pendingItems.end())
            s_pendingItems.push_back(item);
        return;
    }
    if (IsTracked(item)) {
        Engine::Log::Warn("VisibilitySystem:: Item is already added to the system");
        return;
    }
    int slot;
    // Freed slots go first, the latest on top: after freeing 3 and then 7, the next item gets 7.
    // Only an empty list raises s_maxIndex, which is one above the highest slot handed out.
    if (!s_availableIndicies.empty()) {
        slot = s_availableIndicies.back();
        s_availableIndicies.pop_back();
    } else {
        slot = s_maxIndex++;
        if (s_cullingGroup) {
            s_cullingGroup->SetBoundingSpheres(s_spheres.data(), MaxSpheres);
            s_cullingGroup->SetBoundingSphereCount(s_maxIndex);
        }
    }
    if (slot >= MaxSpheres) {
        Engine::Log::Error("VisibilitySystem:: Too many spheres, increase the array size");
        // With -1 the item counts as untracked: it reads as not visible and its position updates
        // are ignored.
        item->SetVisibilityIndex(-1);
        return;
    }
    s_spheres[static_cast<std::size_t>(slot)] =
        Engine::BoundingSphere{item->Position(), item->VisibilityRadius()};
    item->SetVisibilityIndex(slot);
    s_slotItems[static_cast<std::size_t>(slot)] = item;
}

void VisibilitySystem::RemoveVisibilityItem(IVisibilityItem* item) {
    if (item == nullptr) return;
    if (!s_created) {
        s_pendingItems.erase(std::remove(s_pendingItems.begin(), s_pendingItems.end(), item),
                             s_pendingItems.end());
        return;
    }
    // This check also stops a second removal from listing the same slot twice, which would hand it
    // to two items.
    if (!IsTracked(item)) {
        Engine::Log::Warn("VisibilitySystem:: Item is not added to the system");
        return;
    }
    // The item keeps its index and the sphere stays until the slot is handed out again.
    s_availableIndicies.push_back(item->VisibilityIndex());
    s_slotItems[static_cast<std::size_t>(item->VisibilityIndex())] = nullptr;
}

// Comparing the pointer catches stale indices: if a removed item still says 7 but slot 7 now holds
// another item, it isn't tracked.
bool VisibilitySystem::IsTracked(const IVisibilityItem* item) {
    const int index = item->VisibilityIndex();
    return index >= 0 && index < MaxSpheres && s_slotItems[static_cast<std::size_t>(index)] == item;
}

void VisibilitySystem::UpdateVisibilityPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= MaxSpheres) return;
    s_spheres[static_cast<std::size_t>(index)].Center = position;
}

bool VisibilitySystem::IsItemVisible(int index) {
    // With no live system there is no group to ask, so every item reads as not visible.
    if (index < 0 || s_cullingGroup == nullptr) return false;
    return s_cullingGroup->IsVisible(index);
}

void VisibilitySystem::ResetStatics() {
    s_spheres.fill(Engine::BoundingSphere{});
    s_maxIndex = 0;
    s_availableIndicies.clear();
    // Items keep their old index, but with the slots emptied they no longer count as tracked and
    // can be added again. Clearing s_created makes them wait for the next Awake.
    s_slotItems.fill(nullptr);
    s_pendingItems.clear();
    s_created = false;
    if (s_cullingGroup) s_cullingGroup->SetBoundingSphereCount(0);
}

} // namespace Field
