#pragma once
// The empty value carried by streams that only say "it happened".
namespace Rx {

// 1 byte
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

// The one value of Unit, for OnNext(Rx::UnitValue).
inline constexpr Unit UnitValue{};

} // namespace Rx
