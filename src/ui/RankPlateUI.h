#pragma once
// One plate of the leaderboard: a harvester's name and share on a plate in
// its colour, sliding to the place it is given. A new target given while the
// plate slides is taken up once the current slide ends. A plate rising past
// others swells a little on the way (the board draws it over them); with
// reduced motion it is placed at once and fades in there instead.
#include "core/IUpdatable.h"

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class SceneObject;
class Text;
} // namespace Engine

namespace UI {

class RankPlateUI : public Engine::Behaviour, public Core::IUpdatable {
public:
    static constexpr const char* EllipsisOverflow = "...";
    // Names longer than this many characters are cut.
    static constexpr std::size_t MaxNameLength = 9;

    RankPlateUI();
    ~RankPlateUI() override;

    // ---- designer fields
    Engine::RectTransform* m_Root = nullptr;
    Engine::RectTransform* _background = nullptr;
    Engine::SceneObject* _backgroundGO = nullptr;
    glm::vec2 _backgroundOffset{0.0f};
    Engine::Text* _percentageText = nullptr;
    Engine::Text* _playerText = nullptr;
    // Texts whose outline takes the harvester's colour.
    std::vector<Engine::Text*> _textsToColor;
    // Graphics filled with the harvester's colour (the plate itself).
    std::vector<Engine::Graphic*> _graphicsToColor;
    // Its size gives the plate's height.
    Engine::RectTransform* _rectTransform = nullptr;
    // Shows the place on the board; none: no place shown.
    Engine::Text* _placeText = nullptr;
    // Shown on the user's own plate only.
    Engine::SceneObject* _userHighlight = nullptr;
    // The way towards the first place, in the board's units.
    glm::vec2 m_RiseDirection{0.0f, 1.0f};
    // How much a rising plate grows half way up its slide (0.06: 6 %).
    float m_RisePop = 0.06f;
    // Fades the plate in where it is placed with reduced motion; none: a plain cut.
    Engine::CanvasGroup* _fadeGroup = nullptr;
    float m_CutFadeDuration = 0.2f;
    float m_CutFadeFrom = 0.3f;

    // The first 9 characters and "..." for longer names.
    void SetName(std::string_view name);
    void SetColor(const glm::vec4& color);
    // The colour of the letters on a plate of this colour: white or near-black, whichever reads better.
    static glm::vec3 TextColorOn(const glm::vec3& plate);
    // Contrast ratio of two display colours, 1 (none) to 21 (black on white).
    static float Contrast(const glm::vec3& a, const glm::vec3& b);
    static constexpr glm::vec3 DarkLetters{0.13f, 0.13f, 0.15f};
    // The percentage text of the share; the player text shows the stored name.
    void UpdateScore(double share);
    void SetPlace(int place);
    void SetIsUser(bool isUser);
    // Hiding also stops a slide.
    void SetActive(bool active);
    // Slides to target over duration (placed at once for 0, and with reduced motion).
    void MoveTo(glm::vec2 target, float duration);
    // How far the slide under way goes towards the first place (0 when still,
    // negative when falling back): the board draws the plates rising most on top.
    float Rise() const;
    // The size the plate is drawn at now, 1 when it is not rising.
    float PopScale() const { return _popScale; }

    glm::vec2 Position() const;
    void SetPosition(glm::vec2 position);
    glm::vec2 Size() const;
    bool Moving() const { return _moving; }
    glm::vec2 DesiredPosition() const { return _desiredPos; }
    const std::string& PlayerName() const { return _playerName; }

    // The shown name for a player's name.
    static std::string ShortName(std::string_view name);
    // The same, written into out (reusing its room).
    static void ShortNameInto(std::string_view name, std::string& out);
    // Bytes of name kept without allocating.
    static constexpr std::size_t NameRoom = 96;

    void OnSystemUpdate(float deltaTime) override;

private:
    void StartMovement(glm::vec2 target, float duration);
    void StopMoving();
    // Draws the plate at its position with the pop scale, grown about its centre.
    void Place();
    void CutTo(glm::vec2 target);
    bool ReducedMotion() const;

    bool _moving = false;
    bool _registered = false;
    std::string _playerName;
    std::string _sourceName;
    bool _hasSourceName = false;
    // The plate colour the letters were last chosen for: the board sets the colour every update.
    glm::vec3 _lettersPlate{0.0f};
    glm::vec3 _letters{1.0f};
    bool _hasLetters = false;
    // The share the percentage text shows (NaN: none yet): most updates leave it as it was.
    double _shownShare = std::numeric_limits<double>::quiet_NaN();
    glm::vec3 _movementStartPos{0.0f};
    glm::vec3 _movementEndPos{0.0f};
    float _movementElapsed = 0.0f;
    float _moveDuration = 0.0f;
    glm::vec2 _desiredPos{0.0f};
    // Where the plate stands on its slide (the drawn rectangle also carries the pop).
    glm::vec2 _position{0.0f};
    bool _placed = false;
    float _popScale = 1.0f;
    int _place = 0;
};

} // namespace UI
