/*
 * Converts each deflection into a course for the player's harvester. The input stream calls
 * OnUserInput, which filters it and passes it to OnAlignedControl; AlignedCourse then moves the
 * harvester's course into the camera's frame, works out a limited turn there and moves the result
 * back. Update keeps the input subscription and the camera offset current, so a request uses the
 * offset of the latest Update.
 */
#include "harvesters/GamePlayControl.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/GameConfig.h"
#include "util/VectorExt.h"

#include <algorithm>
#include <cmath>

namespace Harvesters {

namespace {

constexpr float Rad2Deg = 57.29578f;
constexpr glm::vec3 Up(0.0f, 1.0f, 0.0f);

} // namespace

float GamePlayControl::ShortAngle() {
    const Progress::GameConfig* config = Progress::GameConfig::Instance();
    return config ? config->Controls.ShortAngle : 0.0f;
}

float GamePlayControl::CalculateCourseFromInput(glm::vec2 axis) {
    const float x = axis.x;
    const float y = axis.y;
    // The two bases keep the result from going negative. Right (1, 0) gives -90 + 180 = 90, left
    // (-1, 0) gives 270 + 0 = 270, and up-left (-1, 1) gives 270 + 45 = 315.
    const float base = (y >= 0.0f && x >= 0.0f) ? -90.0f : 270.0f;
    const float value = base + std::atan2(y, -x) * Rad2Deg;
    // Four decimals, halves to even, so float noise never turns an exact 360 into 359.99997.
    const double rounded = Util::VectorExt::RoundHalfEven(static_cast<double>(value), 4);
    return static_cast<float>(std::fmod(rounded, 360.0));
}

float GamePlayControl::SignedCourseDelta(float fromCourse, float toCourse) {
    // The angle between the two ground directions, taken on the courses themselves:
    // through direction vectors float noise would give exact opposites either sign.
    return Util::VectorExt::DeltaAngle(fromCourse, toCourse);
}

float GamePlayControl::ZeroAngleOffsetOf(const glm::vec3& cameraForward) {
    return Util::VectorExt::SignedAngle(glm::vec3(0.0f, 0.0f, 1.0f),
                                        glm::vec3(cameraForward.x, 0.0f, cameraForward.z), Up);
}

void GamePlayControl::Awake() {
    Core::Hub::MainMenuEntered
        .Subscribe([this] {
            if (player) player->Object().SetActive(false);
        })
        .AddTo(_ltt);
    Core::Hub::CameraFwdChanged.Subscribe([this](const glm::vec3& fwd) { _camFwd = fwd; }).AddTo(_ltt);
    SubscribeInput();
}

void GamePlayControl::SubscribeInput() {
    // Called every frame, so a changed input field is picked up here; the old subscription is
    // dropped first, or both sources would steer.
    if (input == _subscribedInput) return;
    _inputSub.Dispose();
    _subscribedInput = input;
    if (input)
        _inputSub =
            input->GetScreenNormAsObservable().Subscribe([this](const InputData& d) { OnUserInput(d); });
}

void GamePlayControl::Update() {
    SubscribeInput();
    m_ZeroAngleOffset = ZeroAngleOffsetOf(_camFwd);
}

void GamePlayControl::OnDestroy() {
    _inputSub.Dispose();
    _ltt.Dispose();
}

void GamePlayControl::OnUserInput(const InputData& data) {
    if (!Core::GameManager::MatchRunning()) return;
    // The zero deflection published when a press ends must not steer, so the harvester keeps the
    // last course asked for.
    if (data.NormalizedAxis.x == 0.0f && data.NormalizedAxis.y == 0.0f) return;
    OnAlignedControl(data);
}

float GamePlayControl::AlignedCourse(const InputData& data, float currentDirection) {
    const glm::vec2 axis = data.NormalizedAxis;
    m_InputMagnitude = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    if (!(m_InputMagnitude > 0.0f)) return currentDirection;
    // A world course of 10 under a camera offset of 90 gives -80, which the loop raises to 280.
    m_PlayerCourse = currentDirection - m_ZeroAngleOffset;
    while (m_PlayerCourse < 0.0f)
        m_PlayerCourse += 360.0f;
    m_ResultAngle = CalculateCourseFromInput(axis);
    // Continuing from 280 with the finger straight up (0), the delta is +80. At full deflection
    // and a gain of 1 the request is 360, or 450 in the world frame, the same direction as the
    // camera's 90.
    m_DeltaAngle = std::clamp(SignedCourseDelta(m_PlayerCourse, m_ResultAngle), -90.0f, 90.0f);
    float turn = m_DeltaAngle * m_InputMagnitude * m_SteerMultiplier;
    if (data.SwipeType == ESwipeType::Short) {
        // Without a configuration the limit is 0, so a flick leaves the course unchanged.
        const float limit = ShortAngle();
        turn = std::clamp(turn, -limit, limit);
    }
    m_Angle = m_PlayerCourse + turn;
    return m_Angle + m_ZeroAngleOffset;
}

void GamePlayControl::OnAlignedControl(const InputData& data) {
    if (!player) return;
    player->TurnTo(AlignedCourse(data, player->CurrentDirection()));
}

} // namespace Harvesters
