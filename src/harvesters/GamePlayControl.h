#pragma once
// Turns the joystick's deflections into course requests on the user's
// harvester, relative to the camera's view: screen up is the direction the
// camera looks along the ground. A Long deflection asks for the current course
// plus up to 90 degrees towards the finger every frame, so a held finger keeps
// the target running ahead of the harvester; a Short flick nudges the course
// by at most ShortAngle.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "harvesters/GameInput.h"

#include <glm/vec3.hpp>

namespace Harvesters {

class HarvesterMachine;

class GamePlayControl : public Engine::Behaviour {
public:
    // ---- designer fields
    GameInput* input = nullptr;
    HarvesterMachine* player = nullptr;
    // Gain on the course correction.
    float m_SteerMultiplier = 1.0f;

    // ---- state of the last request, camera frame (degrees)
    // Yaw of the camera's view on the ground.
    float m_ZeroAngleOffset = 0.0f;
    // Course wanted by the finger.
    float m_ResultAngle = 0.0f;
    // Current course.
    float m_PlayerCourse = 0.0f;
    // Length of the deflection.
    float m_InputMagnitude = 0.0f;
    // Clamped turn wanted.
    float m_DeltaAngle = 0.0f;
    // Requested course.
    float m_Angle = 0.0f;

    // Largest turn of one flick, degrees; 0 without a configuration.
    static float ShortAngle();
    // Screen direction to compass course: up 0, right 90, down 180, left 270.
    static float CalculateCourseFromInput(glm::vec2 axis);
    // Signed angle in degrees from one ground course to another, clockwise
    // positive, in (-180, 180]; opposite courses give +180.
    static float SignedCourseDelta(float fromCourse, float toCourse);
    // Signed angle in degrees about world up from +z to the ground projection of forward.
    static float ZeroAngleOffsetOf(const glm::vec3& cameraForward);

    // The camera forward last received; the offset follows it every frame.
    const glm::vec3& CameraForward() const { return _camFwd; }

    // The stream handler: steers only while a match runs and the deflection is not zero.
    void OnUserInput(const InputData& data);
    // Computes the request from the deflection and the harvester's course and sends it.
    void OnAlignedControl(const InputData& data);
    // The course OnAlignedControl would request (world frame), filling the m_ fields.
    float AlignedCourse(const InputData& data, float currentDirection);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    glm::vec3 _camFwd{0.0f};
    Rx::CompositeDisposable _ltt;
    Rx::Subscription _inputSub;
    GameInput* _subscribedInput = nullptr;
    void SubscribeInput();
};

} // namespace Harvesters
