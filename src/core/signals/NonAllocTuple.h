#pragma once
// A plain two-field value record: the payload of two-value signals.

namespace SignalsFramework {

template <typename T1, typename T2> struct NonAllocTuple {
    T1 X1{};
    T2 X2{};
};

} // namespace SignalsFramework
