#pragma once
// One row of the next-field panel: a plant kind's icon, how many the user has
// and how many the field needs. After a match it counts up to the new amount
// (in steps of 1, or of 3 when single steps would come faster than 0.04 s).
#include "core/IUpdatable.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <vector>

namespace Engine {
class Text;
}
namespace Progress {
class PlantData;
}

namespace UI::MainMenu {

class PlantItemUI : public Engine::Behaviour, public Core::IUpdatable {
public:
    // Single steps faster than this count in threes.
    static constexpr float MinStepPeriod = 0.04f;
    static constexpr int FastStep = 3;

    ~PlantItemUI() override;

    // ---- designer fields
    Engine::Text* curCountText = nullptr;
    Engine::Text* needCountText = nullptr;
    std::vector<Engine::Text*> outlineTextForColorize;
    // Shows a kind's icon (the builder's look of the kind's UIIcon).
    std::function<void(const Progress::PlantData&)> plantIcon;

    const Progress::PlantData* PlantType() const { return _plantType; }
    int CurrentCount() const { return _currentCount; }
    int FinalScore() const { return _finalScore; }
    bool Counting() const { return _counting; }

    // Stops counting; shows the kind with current (clamped to 0 ... needed) of needed.
    void Init(const Progress::PlantData& kind, int current, int needed);
    // Counts up by amount (capped at max) over collectTime seconds, after delay seconds.
    void SetupPlantCount(int amount, int max, float collectTime, float delay);
    void StopCounting();

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    void ShowCount(int count);

    const Progress::PlantData* _plantType = nullptr;
    int _currentCount = 0;
    int _finalScore = 0;
    bool _counting = false;
    bool _updating = false;
    float _delayLeft = 0.0f;
    float _period = 0.0f;
    float _untilStep = 0.0f;
    int _step = 1;
};

} // namespace UI::MainMenu
