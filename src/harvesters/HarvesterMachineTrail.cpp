// The trail of a harvester: laying out the trucks along the breadcrumb path,
// adding, cutting, dropping, hiding and re-showing them.
#include "core/signals/Hub.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/TruckTrail.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <numeric>

namespace Harvesters {

void HarvesterMachine::UpdateTrucks() {
    _truckChain.AddNextPoint(TrailAnchor().Position());
    if (_trails.empty()) {
        // Until a truck joins only the newest stretch can ever be needed: a long drive without trucks
        // keeps a bounded path, so it neither grows memory nor allocates.
        if (_truckChain.Points().size() > MaxIdlePathPoints)
            _truckChain.TrimToLength(IdlePathLength + _settings.FirstTrailOffset +
                                     _settings.ExtraTrailLength);
        return;
    }
    _truckLengths.clear();
    _truckLengths.push_back(_settings.FirstTrailOffset);
    for (const TruckTrail* truck : _trails)
        _truckLengths.push_back(truck->TruckLength());
    // Two more spacings of truck 0: the path keeps a stretch beyond the last truck.
    _truckLengths.push_back(_trails.front()->TruckLength());
    _truckLengths.push_back(_trails.front()->TruckLength());
    // The trim at the end of DoChainUpdate is found in the same walk.
    _truckChain.GetTruckPositions(_truckLengths, _chainPoints,
                                  _settings.ExtraTrailLength +
                                      std::accumulate(_truckLengths.begin(), _truckLengths.end(), 0.0f));
    if (!_chainPoints.empty()) DoChainUpdate();
}

void HarvesterMachine::DoChainUpdate() {
    const std::size_t m = _chainPoints.size();
    const std::size_t n = _trails.size();
    if (m == 0 || n == 0) return;

    _trails[0]->SetPos(_chainPoints[0]);
    _trails[0]->SetForward(Position() - _chainPoints[std::min<std::size_t>(2, m - 1)]);

    std::size_t i = 1;
    for (; i < n && i + 1 < m; ++i) {
        _trails[i]->SetPos(_chainPoints[i]);
        _trails[i]->SetForward(_chainPoints[i] - _chainPoints[i + 1]);
    }
    if (i < n && i == m - 1) {
        _trails[i]->SetPos(_chainPoints[i]);
        if (_useReviveForwardForChain) {
            _trails[i]->SetForward(_lastReviveDirection);
        } else {
            const glm::vec3 back = _chainPoints[i] - _chainPoints[i - 1];
            const float length = glm::length(back);
            if (length > 0.0f) _trails[i]->SetForward(-(back / length) * _settings.TrailEndPredictionDist);
        }
        ++i;
    }
    const bool everyTruckPlaced = i >= n;

    // The path is too short for the rest: they wait on its oldest point.
    const glm::vec3 oldest = _truckChain.Points().front();
    const glm::vec3 lastPlaced = _trails[i - 1]->Position();
    for (std::size_t k = i; k < n; ++k) {
        _trails[k]->SetPos(oldest);
        _trails[k]->SetForward(_useReviveForwardForChain ? _lastReviveDirection : lastPlaced - oldest);
    }
    if (everyTruckPlaced) _useReviveForwardForChain = false;

    _truckChain.TrimAsPlanned();
}

void HarvesterMachine::TrimTrailToExact() {
    _truckChain.TrimToLength(std::accumulate(_truckLengths.begin(), _truckLengths.end(), 0.0f));
}

void HarvesterMachine::AnimateTrucksToModel(int count, std::string_view modelTemplate,
                                            std::string_view effectTemplate) {
    const std::size_t n = std::min(_trails.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i)
        _trails[i]->AnimateToModel(modelTemplate, effectTemplate);
}

void HarvesterMachine::SpawnTrail(const Progress::PlantData* type) {
    if (IsDead()) return;
    TruckTrail& truck = GetScene().Pooler().Pool<TruckTrail>(_settings.TruckTemplate);
    truck.SetModel(_currentTruckModelPrefab);
    truck.SetHarvestType(type);
    _looks.Dress(truck);
    truck.SetHarvester(this);
    _trails.push_back(&truck);
    // The newest load rides nearest the harvester: every load moves back one truck.
    for (std::size_t k = _trails.size() - 1; k >= 1; --k) {
        _trails[k]->SetHarvestType(_trails[k - 1]->CropType());
        _trails[k]->SetTrailIndex(static_cast<int>(k));
    }
    _trails[0]->SetHarvestType(type);
    _trails[0]->SetTrailIndex(0);
    OnTrailSpawned();
}

void HarvesterMachine::OnTrailSpawned() {
    const std::size_t punched = std::min<std::size_t>(_trails.size() - 1, 5);
    for (std::size_t i = 0; i < punched; ++i)
        _trails[i]->DoPunchAnimation(0.1f * static_cast<float>(i));
    _trails.back()->DoScaleAnim();
}

void HarvesterMachine::CutTrailFromIndex(int index) {
    index = std::max(index, 0);
    if (index >= static_cast<int>(_trails.size())) return;
    for (int k = static_cast<int>(_trails.size()) - 1; k >= index; --k) {
        TruckTrail* truck = _trails[static_cast<std::size_t>(k)];
        const Progress::PlantData* crop = truck->CropType();
        const std::int64_t a = AmountPerTruck();
        _ledger.Unload(crop);
        truck->DropHarvest(a);
        truck->Decommission();
        _trails.erase(_trails.begin() + k);
        if (crop)
            Core::Hub::ResourceModified.OnNext(
                Core::ResourceModData{this, crop, -_ledger.AmountPerTruckMultiplier()});
    }
}

void HarvesterMachine::ShortenTrailTo(int keep) {
    keep = std::max(keep, 0);
    while (static_cast<int>(_trails.size()) > keep) {
        TruckTrail* truck = _trails.back();
        _trails.pop_back();
        truck->DelayedDecommission();
    }
}

void HarvesterMachine::DropTrail() {
    for (TruckTrail* truck : _trails)
        truck->Decommission();
    _trails.clear();
}

void HarvesterMachine::HideTrail() {
    for (TruckTrail* truck : _trails)
        truck->SetActive(false);
}

void HarvesterMachine::EnableTrail() {
    for (TruckTrail* truck : _trails)
        truck->SetActive(true);
}

void HarvesterMachine::ReserveForField(std::size_t trucks, float truckLength, std::size_t cropKinds) {
    // The spacing list holds the first offset, one length per truck and two more.
    _trails.reserve(trucks);
    _truckLengths.reserve(trucks + 3);
    _chainPoints.reserve(trucks + 3);
    _ledger.Reserve(cropKinds);
    // One path point per frame, kept over the trucks' length plus the extra stretch;
    // half as many again for slower frames, and never less than an idle path holds.
    constexpr float NominalFrameSeconds = 1.0f / 60.0f;
    const float pathLength = _settings.FirstTrailOffset + _settings.ExtraTrailLength +
                             truckLength * static_cast<float>(trucks + 2);
    const float step = std::max(_settings.Speed, 1.0f) * NominalFrameSeconds;
    const auto points = static_cast<std::size_t>(1.5f * pathLength / step) + 2;
    _truckChain.Reserve(std::max(points, MaxIdlePathPoints + 2));
}

void HarvesterMachine::InsertReviveChainPoints() {
    const glm::vec3 p = TrailAnchor().Position();
    _truckChain.AddNextPoint(p);
    _truckChain.AddNextPoint(p - _lastReviveDirection * 0.1f);
}

} // namespace Harvesters
