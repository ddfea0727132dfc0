#pragma once
// Haptic feedback of the device: SDL's haptic rumble on the first haptic device
// that has one, otherwise nothing. Every request is counted per kind whether or
// not a device played it, so tests see what the game asked for.
#include <array>
#include <cstdint>

namespace Engine {

enum class HapticKind : int {
    Selection = 0,
    Success,
    Warning,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Count
};

class Haptics {
public:
    // Opens the rumble device when openDevice and one is there.
    explicit Haptics(bool openDevice);
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // The haptics of the running application (the first one alive), or nullptr.
    static Haptics* Current() { return s_current; }

    void Play(HapticKind kind);
    // Whether a rumble device is open.
    bool HasDevice() const { return _device != nullptr; }
    std::uint32_t Played(HapticKind kind) const { return _played[static_cast<int>(kind)]; }
    std::uint32_t PlayedTotal() const;
    // Strength (0..1) and milliseconds of the rumble a kind plays.
    static float Strength(HapticKind kind);
    static std::uint32_t Milliseconds(HapticKind kind);

private:
    void* _device = nullptr; // SDL_Haptic
    bool _initialised = false;
    std::array<std::uint32_t, static_cast<int>(HapticKind::Count)> _played{};
    static inline Haptics* s_current = nullptr;
};

} // namespace Engine
