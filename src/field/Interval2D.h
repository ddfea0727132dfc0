#pragma once
// The projection of a shape on an axis.

namespace Field {

// 8 bytes
struct Interval2D {
    // An empty projection: the first value taken replaces both ends.
    float Min = 3.4028235e38f;
    float Max = -3.4028235e38f;

    // Widens the interval to a projected value; a NaN changes nothing.
    void Take(float value) {
        if (value < Min) Min = value;
        if (value > Max) Max = value;
    }
};

} // namespace Field
