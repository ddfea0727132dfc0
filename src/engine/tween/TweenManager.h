#pragma once
// Owns and updates every tween. Tweens live in a pool of slots: once the pool
// has grown to the game's peak, starting, playing and ending tweens allocates
// nothing (setters and callbacks are stored in place, see InplaceFunction).
//
// Updated once per frame: by hand (Update), or by the app loop when the
// manager is made as its extension (TweenManager::Of(loop)), after the
// behaviours' per-frame callbacks.
//
// Sections: creating tweens · sequences · control by target · frame update ·
// internals.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

#include <deque>
#include <limits>
#include <variant>
#include <vector>

namespace Engine {
class AppLoop;
}

namespace Engine::Tweening {

class TweenManager {
public:
    TweenManager() = default;
    // Updates itself in FramePhase::Update from the loop's frame times.
    explicit TweenManager(AppLoop& loop);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The loop's manager, created on first use.
    static TweenManager& Of(AppLoop& loop);

    // Room for tweens tweens alive at once, each slot able to hold a sequence of
    // sequenceItems items, so making that many allocates nothing (slots are
    // otherwise added as the count of live tweens first reaches them).
    void Reserve(std::size_t tweens, std::size_t sequenceItems);

    // Priority of the manager's handler within FramePhase::Update: after the
    // behaviours, so a tween started in a per-frame callback is first applied
    // in the next frame's update.
    static constexpr int UpdatePriority = 1000;

    // --- creating tweens. "To" reads the start value when the tween starts
    // (after its delay); "FromTo" starts from the value given.
    Tween To(FloatGetter get, FloatSetter set, float to, float duration);
    Tween FromTo(FloatSetter set, float from, float to, float duration);
    Tween To(Vec3Getter get, Vec3Setter set, const glm::vec3& to, float duration);
    Tween FromTo(Vec3Setter set, const glm::vec3& from, const glm::vec3& to, float duration);
    // Colours (RGBA) and other four-part values.
    Tween To(Vec4Getter get, Vec4Setter set, const glm::vec4& to, float duration);
    Tween FromTo(Vec4Setter set, const glm::vec4& from, const glm::vec4& to, float duration);
    // Rotations, along the shorter arc.
    Tween To(QuatGetter get, QuatSetter set, const glm::quat& to, float duration);
    Tween FromTo(QuatSetter set, const glm::quat& from, const glm::quat& to, float duration);
    // A push by `punch` away from the start value that swings back and dies
    // out, ending where it started: `vibrato` swings (at least 1); each swing
    // back past the start reaches `elasticity` (0..1) of the swing out. The
    // envelope shapes the motion; the ease is not applied.
    Tween Punch(Vec3Getter get, Vec3Setter set, const glm::vec3& punch, float duration, int vibrato = 10,
                float elasticity = 1.0f);
    // A call after `delay` seconds.
    Tween DelayedCall(float delay, Callback fn);
    // An empty timeline to fill.
    TweenSequence Sequence();

    // The punch offset (as a fraction of the punch) at t in [0, 1].
    static float PunchCurve(float t, int vibrato, float elasticity);

    // --- reduced motion: while on, punches hold still and motion tweens
    // (Tween::SetMotion) jump to their end value as they start; tweens keep
    // their durations, so everything timed by them happens when it did.
    void SetReducedMotion(bool on) { _reducedMotion = on; }
    bool ReducedMotion() const { return _reducedMotion; }
    // How far a hand-driven slide may move this frame: step, or all the way
    // (a cut) with reduced motion.
    float SlideStep(float step) const {
        return _reducedMotion ? std::numeric_limits<float>::infinity() : step;
    }

    // --- control by target (SetTarget). Returns how many were killed/completed.
    int KillTweensOf(const void* target, bool complete = false);
    int CompleteTweensOf(const void* target);
    bool IsTweening(const void* target) const;
    // Kills every tween (none completes).
    void KillAll();

    // --- frame update
    // Advances every playing tween: by deltaTime, or unscaledDeltaTime for
    // unscaled ones. Tweens created during the update first move next time.
    void Update(float deltaTime, float unscaledDeltaTime);
    void Update(float deltaTime) { Update(deltaTime, deltaTime); }

    // Live tweens started on their own (not those inside sequences).
    std::size_t ActiveCount() const;
    // Slots in the pool, used or free.
    std::size_t PoolSize() const { return _slots.size(); }

private:
    friend class Tween;
    friend class TweenSequence;

    enum class State : std::uint8_t { Free, Waiting, Running, Dead };
    enum class Kind : std::uint8_t { Float, Vec3, Vec4, Quat, Punch, Call, Sequence };

    struct Item {
        float Start;
        float End;     // when the item was placed; a child's live settings win while it lives
        TweenId Child; // a tween, or
        Callback Call; // a call (when Child is not set)
        bool Fired = false;
    };

    using Getter = std::variant<std::monostate, FloatGetter, Vec3Getter, Vec4Getter, QuatGetter>;
    using Setter = std::variant<std::monostate, FloatSetter, Vec3Setter, Vec4Setter, QuatSetter>;

    struct Slot {
        std::uint32_t Generation = 1;
        State Status = State::Free;
        Kind What = Kind::Float;
        Ease Easing = Ease::Linear;
        Tweening::Motion Moves = Tweening::Motion::None;
        LoopType Loop = LoopType::Restart;
        bool Paused = false;
        bool Unscaled = false;
        bool InSequence = false;
        bool FromCurrent = false;
        int Loops = 1;
        int Vibrato = 10;
        float Elasticity = 1.0f;
        float Delay = 0.0f;
        float Duration = 0.0f;
        float Elapsed = 0.0f;
        glm::vec4 From{0.0f}, To{0.0f};
        const void* Target = nullptr;
        Getter Get;
        Setter Set;
        LinkCheck Link;
        Callback Started, Updated, Completed, Killed;
        std::vector<Item> Items; // sequences; kept sorted by Start, ties in placement order
        float LastPlaced = 0.0f; // start of the item placed last (for Join)
        float Played = -1.0f;    // sequences: timeline time reached so far (-1: none)
    };

    Slot* Find(TweenId id);
    const Slot* Find(TweenId id) const;
    TweenId Allocate(Kind kind, float duration);
    Tween Make(Kind kind, float duration, Getter get, Setter set, glm::vec4 from, glm::vec4 to,
               bool fromCurrent);

    // Moves a tween to `elapsed` seconds since it was put in place; false
    // when the tween is gone afterwards (it ended, or a callback killed it).
    bool AdvanceTo(std::uint32_t index, float elapsed);
    void Apply(Slot& s, float fraction);
    void ReadStart(Slot& s);
    bool Finish(std::uint32_t index);
    void KillSlot(std::uint32_t index);
    bool Invoke(std::uint32_t index, Callback Slot::*which);
    void Place(TweenId sequence, float at, TweenId child, Callback call);
    float TotalTime(const Slot& s) const;
    float SequenceLength(const Slot& s) const;
    float ItemEnd(const Item& item) const;
    void Flush();

    struct Busy; // defers freeing slots while the manager is iterating or calling out

    // deque: a slot stays where it is while callbacks create more tweens.
    std::deque<Slot> _slots;
    std::vector<std::uint32_t> _free;        // reusable slots
    std::vector<std::uint32_t> _pendingFree; // dead, reusable after the update in progress
    std::vector<std::uint32_t> _active;      // tweens on their own, in creation order
    int _busy = 0;
    bool _reducedMotion = false;
    AppLoop* _loop = nullptr;
    std::uint64_t _handler = 0;
};

} // namespace Engine::Tweening
