#pragma once
// A handle to one running tween, with chainable settings. Every call on a
// handle whose tween is gone (finished, killed) does nothing, so holders never
// need to check before stopping an animation.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace Engine::Tweening {

class TweenManager;

class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, TweenId id) : _manager(manager), _id(id) {}

    // --- settings (before or while it runs)
    Tween& SetEase(Ease ease);
    // Seconds to wait before it starts (and takes its start value).
    Tween& SetDelay(float seconds);
    // Plays `count` rounds in all (negative: for ever). Not for tweens in a sequence.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled frame time, unaffected by the engine's time scale.
    Tween& SetUnscaled(bool unscaled = true);
    // Tag used by TweenManager::KillTweensOf (usually the animated object).
    Tween& SetTarget(const void* target);
    // Kills the tween silently once `alive` answers false.
    Tween& SetLink(LinkCheck alive);
    // Whether it is a movement reduced motion cuts (see Motion).
    Tween& SetMotion(Motion motion);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnComplete(Callback fn);
    // When the tween is removed for any reason (finished, killed, link lost).
    Tween& OnKill(Callback fn);

    // --- control
    // Stops it; with complete, it first jumps to its end value and reports completion.
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current round for endless loops) and completes.
    void Complete();
    void Pause();
    void Play();

    // --- state
    // Whether the handle still refers to a live tween.
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds of one round, delay not included.
    float Duration() const;
    // Seconds played since it was created or put in place (delay included).
    float Elapsed() const;

    TweenId Id() const { return _id; }
    TweenManager* Manager() const { return _manager; }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenManager* _manager = nullptr;
    TweenId _id;
};

} // namespace Engine::Tweening
