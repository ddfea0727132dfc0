/*
 * Checks a harvester's settings and answers with the first problem as text, or with an empty
 * string when there is none. Required parts and templates are tested first, in a fixed order, then
 * the numeric ranges through a shared helper. Nothing is changed or thrown here, so acting on the
 * answer is left to the caller.
 */
#include "harvesters/HarvesterMachineSettings.h"

#include <cmath>
#include <sstream>
#include <string>

namespace Harvesters {

namespace {

std::string Missing(const char* field) {
    return std::string(field) + " is missing";
}

// The value must be a finite number at least min (above it when strict).
std::string OutOfRange(const char* field, float value, float min, bool strict) {
    // The finite test is needed because positive infinity would pass either comparison. With min
    // 0, a value of 0 passes when not strict and is refused when strict.
    if (std::isfinite(value) && (strict ? value > min : value >= min)) return {};
    std::ostringstream text;
    text << field << " is " << value << ", it must be " << (strict ? "above " : "at least ") << min;
    return text.str();
}

} // namespace

std::string HarvesterMachineSettings::Problem() const {
    if (!Steerer) return Missing("Steerer");
    if (!EntityContainer) return Missing("EntityContainer");
    if (!Collider) return Missing("Collider");
    if (!Reel) return Missing("Reel");
    if (!ExplosionModel) return Missing("ExplosionModel");
    if (!SpawnCollider) return Missing("SpawnCollider");
    // Models matters only when there is a renderer to put a model on; without a SkinRenderer it
    // may stay null.
    if (SkinRenderer && !Models) return Missing("Models (the SkinRenderer needs them)");
    if (TruckTemplate.empty()) return Missing("TruckTemplate");
    if (TruckModelTemplate.empty()) return Missing("TruckModelTemplate");
    // The order of this array decides which message wins: with both Speed and Scan._bodyRadius at
    // 0, only Speed is reported.
    const std::string ranges[] = {
        OutOfRange("Speed", Speed, 0.0f, true),
        OutOfRange("Scan._bodyRadius", Scan._bodyRadius, 0.0f, true),
        OutOfRange("Scan._wallsScanRadius", Scan._wallsScanRadius, 0.0f, false),
        OutOfRange("Scan._maxScanDistance", Scan._maxScanDistance, 0.0f, true),
        OutOfRange("FirstTrailOffset", FirstTrailOffset, 0.0f, false),
        OutOfRange("TrailEndPredictionDist", TrailEndPredictionDist, 0.0f, false),
        OutOfRange("ExtraTrailLength", ExtraTrailLength, 0.0f, false),
        OutOfRange("ReviveRayTestDist", ReviveRayTestDist, 0.0f, false),
        OutOfRange("LeftOverSheafSpreadDistance", LeftOverSheafSpreadDistance, 0.0f, false),
        OutOfRange("ReviveInvincibilityDuration", ReviveInvincibilityDuration, 0.0f, false),
    };
    for (const std::string& problem : ranges)
        if (!problem.empty()) return problem;
    return {};
}

} // namespace Harvesters
