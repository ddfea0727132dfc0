/*
 * Advances pooled tweens through time and hands each eased value to its setter. Creation calls
 * fill a slot found through Allocate, and Update then moves every unpaused top-level tween with
 * AdvanceTo, which starts it, applies its value, runs its callbacks and finishes it. A sequence is
 * a slot too, and AdvanceTo calls itself for the children. Callbacks may create or kill tweens at
 * nearly any point, so killing only marks a slot dead and raises its generation. Flush recycles
 * dead slots once the outermost Busy scope closes, which keeps indices and references usable until
 * then.
 */
#include "engine/tween/TweenManager.h"

#include "engine/app/AppLoop.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Tweening {

// ---------------------------------------------------------------- lifetime

struct TweenManager::Busy {
    TweenManager& M;
    explicit Busy(TweenManager& m) : M(m) { ++M._busy; }
    ~Busy() {
        // Scopes nest, for example Update, then AdvanceTo, then KillSlot. Only the outermost one
        // brings the count to zero and flushes, so no loop further up the stack sees _active
        // shrink or a slot reset.
        if (--M._busy == 0) M.Flush();
    }
};

TweenManager::TweenManager(AppLoop& loop) : _loop(&loop) {
    _handler = loop.AddHandler(
        FramePhase::Update, [this] { Update(_loop->Time().DeltaTime, _loop->Time().UnscaledDeltaTime); },
        UpdatePriority);
}

TweenManager::~TweenManager() {
    // The handler captures this, so it has to be removed before the manager goes away. A manager
    // built without a loop registered none.
    if (_loop) _loop->RemoveHandler(_handler);
}

TweenManager& TweenManager::Of(AppLoop& loop) {
    return loop.Extension<TweenManager>();
}

// ---------------------------------------------------------------- slots

TweenManager::Slot* TweenManager::Find(TweenId id) {
    // A default TweenId has the index UINT32_MAX, so it fails here without a special case.
    if (id.Index >= _slots.size()) return nullptr;
    Slot& s = _slots[id.Index];
    // A handle made at generation 1 stops matching once KillSlot raises the slot to 2, even after
    // the slot is reused for another tween.
    if (s.Generation != id.Generation || s.Status == State::Free || s.Status == State::Dead) return nullptr;
    return &s;
}

const TweenManager::Slot* TweenManager::Find(TweenId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

void TweenManager::Reserve(std::size_t tweens, std::size_t sequenceItems) {
    _free.reserve(tweens);
    _pendingFree.reserve(tweens);
    _active.reserve(tweens);
    // New slots go under the free ones, so slots in use before are handed out first, as they would be.
    std::vector<std::uint32_t> fresh;
    while (_slots.size() < tweens) {
        _slots.emplace_back();
        fresh.push_back(static_cast<std::uint32_t>(_slots.size() - 1));
    }
    // Slots are taken from the back of _free, hence the reversed order. With 1 free and 3, 4, 5
    // new, the list becomes 5, 4, 3, 1 and hands out 1, 3, 4, 5.
    _free.insert(_free.begin(), fresh.rbegin(), fresh.rend());
    // Only free slots get room for items; those in use keep the capacity they have.
    for (std::uint32_t index : _free)
        _slots[index].Items.reserve(sequenceItems);
}

TweenId TweenManager::Allocate(Kind kind, float duration) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        _slots.emplace_back();
        index = static_cast<std::uint32_t>(_slots.size() - 1);
    }
    // The other fields already hold their defaults, because a slot is either new or was reset by
    // Flush.
    Slot& s = _slots[index];
    s.Status = State::Waiting;
    s.What = kind;
    s.Duration = std::max(0.0f, duration);
    _active.push_back(index);
    return {index, s.Generation};
}

// Values of every kind travel as a vec4, with unused parts zero. With fromCurrent set, `from` is
// only a placeholder until ReadStart runs.
Tween TweenManager::Make(Kind kind, float duration, Getter get, Setter set, glm::vec4 from, glm::vec4 to,
                         bool fromCurrent) {
    TweenId id = Allocate(kind, duration);
    Slot& s = _slots[id.Index];
    s.Get = std::move(get);
    s.Set = std::move(set);
    s.From = from;
    s.To = to;
    s.FromCurrent = fromCurrent;
    return Tween(this, id);
}

void TweenManager::KillSlot(std::uint32_t index) {
    Slot& s = _slots[index];
    if (s.Status == State::Free || s.Status == State::Dead) return;
    Busy busy(*this);
    // Marking the slot dead before any callback runs makes a repeated kill from inside OnKill a
    // no-op. It also keeps s.Items unchanged during the loop below, since Place no longer finds
    // this sequence.
    s.Status = State::Dead;
    ++s.Generation; // every handle to it is stale from here on
    for (Item& item : s.Items)
        if (Find(item.Child)) KillSlot(item.Child.Index);
    // The index waits here and not in _free, so a tween created by the callback below cannot take
    // over this slot while callers still hold references to it.
    _pendingFree.push_back(index);
    if (s.Killed) {
        Callback fn = s.Killed;
        fn();
    }
}

void TweenManager::Flush() {
    // This has to run before the slots are reset and offered again. Allocate pushes the index
    // anew, so a leftover entry would make Update advance the reused slot twice. Children of
    // sequences leave the list here as well, since their parent drives them.
    _active.erase(std::remove_if(_active.begin(), _active.end(),
                                 [this](std::uint32_t i) {
                                     const Slot& s = _slots[i];
                                     return s.Status == State::Dead || s.Status == State::Free ||
                                            s.InSequence;
                                 }),
                  _active.end());
    for (std::uint32_t index : _pendingFree) {
        Slot& s = _slots[index];
        // The generation must outlive the reset. Going back to the default of 1 would let old
        // handles match the next tween in this slot.
        const std::uint32_t generation = s.Generation;
        std::vector<Item> items = std::move(s.Items);
        items.clear(); // keeps its capacity for the next sequence in this slot
        s = Slot{};
        s.Generation = generation;
        s.Items = std::move(items);
        _free.push_back(index);
    }
    _pendingFree.clear();
}

// ---------------------------------------------------------------- creating tweens

Tween TweenManager::To(FloatGetter get, FloatSetter set, float to, float duration) {
    // The last argument marks the start value as still to be read; the FromTo variants pass false
    // and have no getter.
    return Make(Kind::Float, duration, std::move(get), std::move(set), {}, glm::vec4(to, 0, 0, 0), true);
}
Tween TweenManager::FromTo(FloatSetter set, float from, float to, float duration) {
    return Make(Kind::Float, duration, {}, std::move(set), glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0),
                false);
}
Tween TweenManager::To(Vec3Getter get, Vec3Setter set, const glm::vec3& to, float duration) {
    return Make(Kind::Vec3, duration, std::move(get), std::move(set), {}, glm::vec4(to, 0), true);
}
Tween TweenManager::FromTo(Vec3Setter set, const glm::vec3& from, const glm::vec3& to, float duration) {
    return Make(Kind::Vec3, duration, {}, std::move(set), glm::vec4(from, 0), glm::vec4(to, 0), false);
}
Tween TweenManager::To(Vec4Getter get, Vec4Setter set, const glm::vec4& to, float duration) {
    return Make(Kind::Vec4, duration, std::move(get), std::move(set), {}, to, true);
}
Tween TweenManager::FromTo(Vec4Setter set, const glm::vec4& from, const glm::vec4& to, float duration) {
    return Make(Kind::Vec4, duration, {}, std::move(set), from, to, false);
}
static glm::vec4 Pack(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
static glm::quat Unpack(const glm::vec4& v) {
    // The glm::quat constructor takes w first, while the packed vec4 keeps it last.
    return glm::quat(v.w, v.x, v.y, v.z);
}
Tween TweenManager::To(QuatGetter get, QuatSetter set, const glm::quat& to, float duration) {
    // The placeholder start is the identity and not zeros, so an empty getter still leaves slerp a
    // valid rotation.
    return Make(Kind::Quat, duration, std::move(get), std::move(set), Pack(glm::quat(1, 0, 0, 0)), Pack(to),
                true);
}
Tween TweenManager::FromTo(QuatSetter set, const glm::quat& from, const glm::quat& to, float duration) {
    return Make(Kind::Quat, duration, {}, std::move(set), Pack(from), Pack(to), false);
}

Tween TweenManager::Punch(Vec3Getter get, Vec3Setter set, const glm::vec3& punch, float duration, int vibrato,
                          float elasticity) {
    // For a punch, To holds the offset and not an end value; Apply adds a share of it to From.
    Tween t = Make(Kind::Punch, duration, std::move(get), std::move(set), {}, glm::vec4(punch, 0), true);
    Slot& s = _slots[t.Id().Index];
    s.Vibrato = std::max(1, vibrato);
    s.Elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}

// The call is stored as the completion callback of a tween without duration, so it runs when the
// delay has passed. Setting OnComplete on the returned handle replaces it, and a plain Kill drops
// it uncalled.
Tween TweenManager::DelayedCall(float delay, Callback fn) {
    TweenId id = Allocate(Kind::Call, 0.0f);
    Slot& s = _slots[id.Index];
    s.Delay = std::max(0.0f, delay);
    s.Completed = std::move(fn);
    return Tween(this, id);
}

TweenSequence TweenManager::Sequence() {
    return TweenSequence(this, Allocate(Kind::Sequence, 0.0f));
}

// A sine wave fades linearly to zero, and its negative half is scaled by elasticity. With vibrato
// 1 and elasticity 0.5, t = 0.25 gives 1 * 0.75 = 0.75, and t = 0.75 gives -1 * 0.5 * 0.25 =
// -0.125.
float TweenManager::PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    float swing = std::sin(2.0f * glm::pi<float>() * static_cast<float>(std::max(1, vibrato)) * t);
    if (swing < 0.0f) swing *= std::clamp(elasticity, 0.0f, 1.0f);
    return swing * (1.0f - t);
}

// ---------------------------------------------------------------- playing

float TweenManager::TotalTime(const Slot& s) const {
    if (s.What == Kind::Sequence) return SequenceLength(s);
    if (s.Loops < 0) return std::numeric_limits<float>::infinity();
    return s.Duration * static_cast<float>(std::max(1, s.Loops));
}

float TweenManager::ItemEnd(const Item& item) const {
    // While the child lives, its current delay and loops count, so changes made after placing it
    // still move the end. Once it is gone, only the stored End remains.
    if (const Slot* c = Find(item.Child)) return item.Start + c->Delay + TotalTime(*c);
    return item.End;
}

float TweenManager::SequenceLength(const Slot& s) const {
    // A sequence uses Duration as a minimum length measured from the timeline's start. With items
    // ending at 1.2 and Duration 2, the length is 2.
    float length = s.Duration; // intervals appended at the end
    for (const Item& item : s.Items)
        length = std::max(length, ItemEnd(item));
    return length;
}

void TweenManager::ReadStart(Slot& s) {
    // The variant's type tells how to pack the value. An empty getter, or none at all, leaves From
    // as it was.
    std::visit(
        [&](auto& get) {
            using G = std::decay_t<decltype(get)>;
            if constexpr (std::is_same_v<G, FloatGetter>) {
                if (get) s.From = glm::vec4(get(), 0, 0, 0);
            } else if constexpr (std::is_same_v<G, Vec3Getter>) {
                if (get) s.From = glm::vec4(get(), 0);
            } else if constexpr (std::is_same_v<G, Vec4Getter>) {
                if (get) s.From = get();
            } else if constexpr (std::is_same_v<G, QuatGetter>) {
                if (get) s.From = Pack(get());
            }
        },
        s.Get);
}

void TweenManager::Apply(Slot& s, float fraction) {
    // The setter is still called on every update, only with a fixed fraction, so timing and
    // callbacks do not change.
    if (_reducedMotion) {
        if (s.What == Kind::Punch) fraction = 1.0f; // the punch curve is at rest at its end
        if (s.Moves == Motion::Always || (s.Moves == Motion::Overshoot && Overshoots(s.Easing)))
            fraction = 1.0f;
    }
    // Easing may return values outside 0 to 1, and the interpolation below then goes past From or
    // To. A punch takes the raw fraction because PunchCurve does its own shaping.
    const float k = s.What == Kind::Punch ? fraction : Evaluate(s.Easing, fraction);
    switch (s.What) {
    case Kind::Float:
        if (auto* f = std::get_if<FloatSetter>(&s.Set); f && *f) (*f)(s.From.x + (s.To.x - s.From.x) * k);
        break;
    case Kind::Vec3:
        if (auto* f = std::get_if<Vec3Setter>(&s.Set); f && *f)
            (*f)(glm::vec3(s.From) + (glm::vec3(s.To) - glm::vec3(s.From)) * k);
        break;
    case Kind::Vec4:
        if (auto* f = std::get_if<Vec4Setter>(&s.Set); f && *f) (*f)(s.From + (s.To - s.From) * k);
        break;
    case Kind::Quat:
        if (auto* f = std::get_if<QuatSetter>(&s.Set); f && *f)
            (*f)(glm::slerp(Unpack(s.From), Unpack(s.To), k));
        break;
    case Kind::Punch:
        if (auto* f = std::get_if<Vec3Setter>(&s.Set); f && *f)
            (*f)(glm::vec3(s.From) + glm::vec3(s.To) * PunchCurve(fraction, s.Vibrato, s.Elasticity));
        break;
    case Kind::Call:
    case Kind::Sequence:
        break;
    }
}

// Runs one of the slot's callbacks and tells whether the tween survived it. KillSlot always raises
// the generation, so an unchanged one means still alive; an unset callback counts as survived.
bool TweenManager::Invoke(std::uint32_t index, Callback Slot::*which) {
    Slot& s = _slots[index];
    if (!(s.*which)) return true;
    const std::uint32_t generation = s.Generation;
    Callback fn = s.*which; // the slot may be killed by the call
    fn();
    return _slots[index].Generation == generation;
}

bool TweenManager::Finish(std::uint32_t index) {
    // The tween is still alive during OnComplete, and OnKill follows from KillSlot. If OnComplete
    // killed the tween itself, there is nothing left to kill.
    if (Invoke(index, &Slot::Completed)) KillSlot(index);
    return false;
}

bool TweenManager::AdvanceTo(std::uint32_t index, float elapsed) {
    Busy busy(*this);
    Slot& s = _slots[index];
    const std::uint32_t generation = s.Generation;
    // Asked before any getter, setter or other callback runs, and during the delay too.
    if (s.Link && !s.Link()) {
        KillSlot(index);
        return false;
    }
    s.Elapsed = elapsed;
    if (s.Status == State::Waiting) {
        // Elapsed counts from creation or placement and includes the delay. With a delay of 0.5,
        // an advance to 0.6 starts the tween and plays it at t = 0.1, so the excess is not lost.
        if (elapsed < s.Delay) return true;
        s.Status = State::Running;
        // The start value is read before OnStart runs, so a change OnStart makes to the animated
        // value does not alter From.
        if (s.FromCurrent) ReadStart(s);
        if (!Invoke(index, &Slot::Started)) return false;
    }
    const float t = elapsed - s.Delay;

    if (s.What == Kind::Sequence) {
        // A long frame is played in steps at every item start and end it
        // passes, so callbacks come in timeline order whatever the frame length.
        float from = s.Played;
        for (;;) {
            float step = t;
            for (const Item& item : s.Items) {
                const float end = ItemEnd(item);
                if (item.Start > from && item.Start < step) step = item.Start;
                if (end > from && end < step) step = end;
            }
            for (std::size_t i = 0; i < s.Items.size(); ++i) {
                Item& item = s.Items[i];
                // Items are sorted by Start, so none after this one has been reached either.
                if (step < item.Start) break;
                if (Find(item.Child)) {
                    // The child gets time relative to its own place on the timeline. Its Paused
                    // and Unscaled flags have no effect here, as only Update reads them.
                    AdvanceTo(item.Child.Index, step - item.Start);
                } else if (item.Call && !item.Fired) {
                    // Set before the call, so a callback that advances this same sequence, for
                    // example by completing it, does not run itself again.
                    item.Fired = true;
                    Callback fn = item.Call;
                    fn();
                }
                // A child or callback may have killed this sequence. The Busy scope keeps the slot
                // from being reset, so reading s here is still valid.
                if (s.Generation != generation) return false;
            }
            s.Played = from = step;
            if (step >= t) break;
        }
        // OnUpdate runs once per advance, not once per step.
        if (!Invoke(index, &Slot::Updated)) return false;
        if (t >= SequenceLength(s)) return Finish(index);
        return true;
    }

    const float total = TotalTime(s);
    // Zero durations must end here, because the code below divides by Duration. Delayed calls take
    // this path as well.
    if (s.Duration <= 0.0f || t >= total) {
        // An even number of yoyo rounds ends on a way back: 2 loops finish at From, 3 at To.
        const bool backAtStart = s.Loop == LoopType::Yoyo && s.Loops > 0 && s.Loops % 2 == 0;
        Apply(s, backAtStart ? 0.0f : 1.0f);
        if (!Invoke(index, &Slot::Updated)) return false;
        return Finish(index);
    }
    // With Duration 2 and t = 3.5, round is 1 and fraction is 0.75. Under Yoyo, odd rounds run
    // backwards, which turns this into 0.25.
    const float round = std::floor(t / s.Duration);
    float fraction = (t - round * s.Duration) / s.Duration;
    if (s.Loop == LoopType::Yoyo && static_cast<long long>(round) % 2 == 1) fraction = 1.0f - fraction;
    Apply(s, fraction);
    return Invoke(index, &Slot::Updated);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Busy busy(*this);
    // Fixing the count leaves out tweens created during the update. The list is read by index
    // because creating one may reallocate it, and the Busy scope keeps it from shrinking.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _active[i];
        Slot& s = _slots[index];
        if (s.Status == State::Free || s.Status == State::Dead || s.InSequence || s.Paused) continue;
        // Taken before advancing, so the handler below can tell whether this same tween is still
        // alive.
        const TweenId id{index, s.Generation};
        try {
            AdvanceTo(index, s.Elapsed + (s.Unscaled ? unscaledDeltaTime : deltaTime));
        } catch (...) {
            // A tween whose setter or callback throws is dropped, so it fails once, not every frame.
            if (Find(id)) KillSlot(index);
            // The tweens after this one are not advanced in this update; they go on from their old
            // Elapsed in the next.
            throw;
        }
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t index : _active) {
        const Slot& s = _slots[index];
        // Dead tweens and newly placed children can stay in _active until the next Flush, so both
        // are filtered here. Paused tweens count.
        if ((s.Status == State::Waiting || s.Status == State::Running) && !s.InSequence) ++n;
    }
    return n;
}

// ---------------------------------------------------------------- sequences

void TweenManager::Place(TweenId sequence, float at, TweenId child, Callback call) {
    Slot* seq = Find(sequence);
    // A sequence is built before it first plays, and a nested one before it is nested.
    if (!seq || seq->What != Kind::Sequence || seq->Status != State::Waiting || seq->Elapsed > 0.0f ||
        seq->InSequence)
        return;
    at = std::max(0.0f, at);
    float end = at;
    // A default id marks a callback item, which has no length.
    if (child != TweenId{}) {
        Slot* c = Find(child);
        if (!c || c == seq || c->InSequence || c->Status != State::Waiting || c->Elapsed > 0.0f) return;
        // From here on Update skips the child, and it can't be placed in a second sequence.
        c->InSequence = true;
        if (c->Loops < 0) c->Loops = 1; // an endless tween would never let the timeline end
        // Worked out after the loop count is made finite. Placed at 1 with delay 0.5, duration 2
        // and 2 loops, the child ends at 1 + 0.5 + 4 = 5.5.
        end = at + c->Delay + TotalTime(*c);
    }
    // upper_bound puts an item after those with the same Start, so callbacks at equal times run in
    // the order they were placed.
    auto pos = std::upper_bound(seq->Items.begin(), seq->Items.end(), at,
                                [](float a, const Item& item) { return a < item.Start; });
    seq->Items.insert(pos, Item{at, end, child, std::move(call), false});
    seq->LastPlaced = at;
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (auto* seq = _manager ? _manager->Find(_id) : nullptr)
        _manager->Place(_id, _manager->SequenceLength(*seq), tween.Id(), {});
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    if (auto* seq = _manager ? _manager->Find(_id) : nullptr)
        _manager->Place(_id, seq->LastPlaced, tween.Id(), {});
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    if (_manager) _manager->Place(_id, atSeconds, tween.Id(), {});
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (auto* seq = _manager ? _manager->Find(_id) : nullptr)
        if (seq->Status == TweenManager::State::Waiting && seq->Elapsed <= 0.0f && !seq->InSequence)
            seq->Duration = _manager->SequenceLength(*seq) + std::max(0.0f, seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (auto* seq = _manager ? _manager->Find(_id) : nullptr) {
        if (seq->Status != TweenManager::State::Waiting || seq->Elapsed > 0.0f || seq->InSequence)
            return *this;
        seconds = std::max(0.0f, seconds);
        // All starts move by the same amount, so the list stays sorted.
        for (auto& item : seq->Items) {
            item.Start += seconds;
            item.End += seconds;
        }
        // At zero no minimum length is set, and the length follows from the items, which have
        // already been shifted.
        if (seq->Duration > 0.0f) seq->Duration += seconds;
        seq->LastPlaced += seconds;
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback fn) {
    if (auto* seq = _manager ? _manager->Find(_id) : nullptr)
        _manager->Place(_id, _manager->SequenceLength(*seq), {}, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, Callback fn) {
    if (_manager) _manager->Place(_id, atSeconds, {}, std::move(fn));
    return *this;
}

// ---------------------------------------------------------------- control by target

int TweenManager::KillTweensOf(const void* target, bool complete) {
    // Tweens without a target store null, so a null search would match all of them.
    if (!target) return 0;
    Busy busy(*this);
    int n = 0;
    // Tweens that callbacks create for the same target during the loop are not visited and live
    // on.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _active[i];
        Slot& s = _slots[index];
        if (s.Target != target || s.InSequence || s.Status == State::Free || s.Status == State::Dead)
            continue;
        ++n;
        Tween(this, {index, s.Generation}).Kill(complete);
    }
    return n;
}

int TweenManager::CompleteTweensOf(const void* target) {
    return KillTweensOf(target, true);
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (std::uint32_t index : _active) {
        const Slot& s = _slots[index];
        if (s.Target == target && !s.InSequence && (s.Status == State::Waiting || s.Status == State::Running))
            return true;
    }
    return false;
}

void TweenManager::KillAll() {
    Busy busy(*this);
    // Goes through the whole pool, since KillSlot ignores free and dead slots. Children may die
    // before or with their sequence; either order works.
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        KillSlot(i);
}

// ---------------------------------------------------------------- the handle

#define TWEEN_SLOT()                                                                                         \
    auto* s = _manager ? _manager->Find(_id) : nullptr;                                                      \
    if (!s) return *this

// TWEEN_SLOT declares s or returns early when the tween is gone, so chained setters on a stale
// handle do nothing.
Tween& Tween::SetEase(Ease ease) {
    TWEEN_SLOT();
    s->Easing = ease;
    return *this;
}
Tween& Tween::SetMotion(Motion motion) {
    TWEEN_SLOT();
    s->Moves = motion;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    TWEEN_SLOT();
    // The delay is subtracted from Elapsed at each advance, so changing it on a running tween also
    // shifts its position.
    s->Delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    TWEEN_SLOT();
    if (s->What == TweenManager::Kind::Sequence) return *this;
    // Zero counts as one round. Inside a sequence an endless count also becomes one, the same rule
    // Place applies, so the timeline's length stays finite.
    s->Loops = (s->InSequence && count < 0) ? 1 : (count == 0 ? 1 : count);
    s->Loop = type;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    TWEEN_SLOT();
    s->Unscaled = unscaled;
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    TWEEN_SLOT();
    s->Target = target;
    return *this;
}
Tween& Tween::SetLink(LinkCheck alive) {
    TWEEN_SLOT();
    s->Link = std::move(alive);
    return *this;
}
Tween& Tween::OnStart(Callback fn) {
    TWEEN_SLOT();
    s->Started = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    TWEEN_SLOT();
    s->Updated = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    TWEEN_SLOT();
    s->Completed = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    TWEEN_SLOT();
    // This runs however the tween ends; on completion it comes after OnComplete.
    s->Killed = std::move(fn);
    return *this;
}
#undef TWEEN_SLOT

void Tween::Kill(bool complete) {
    if (complete) return Complete();
    if (_manager && _manager->Find(_id)) _manager->KillSlot(_id.Index);
}

void Tween::Complete() {
    auto* s = _manager ? _manager->Find(_id) : nullptr;
    // Only the sequence may move its children, so completing one directly does nothing.
    if (!s || s->InSequence) return;
    if (s->What != TweenManager::Kind::Sequence && s->Loops < 0) {
        // Endless: end with the round in progress.
        const float t = std::max(0.0f, s->Elapsed - s->Delay);
        // With Duration 1 and 2.5 seconds played, this gives 3 loops, so TotalTime becomes finite
        // and the third round is the last.
        s->Loops = s->Duration > 0.0f ? static_cast<int>(std::floor(t / s->Duration)) + 1 : 1;
    }
    try {
        // Jumping in time through AdvanceTo runs the usual path: a waiting tween still reads its
        // start and calls OnStart, and a sequence plays its remaining items in order. Being paused
        // does not prevent it.
        _manager->AdvanceTo(_id.Index, s->Delay + _manager->TotalTime(*s));
    } catch (...) {
        if (_manager->Find(_id)) _manager->KillSlot(_id.Index);
        throw;
    }
}

void Tween::Pause() {
    // Only Update looks at this flag, so it holds a top-level tween but not a child of a sequence.
    if (auto* s = _manager ? _manager->Find(_id) : nullptr) s->Paused = true;
}
void Tween::Play() {
    if (auto* s = _manager ? _manager->Find(_id) : nullptr) s->Paused = false;
}
bool Tween::IsActive() const {
    return _manager && _manager->Find(_id);
}
bool Tween::IsPlaying() const {
    auto* s = _manager ? _manager->Find(_id) : nullptr;
    // Also true while the tween waits out its delay.
    return s && !s->Paused;
}
float Tween::Duration() const {
    auto* s = _manager ? _manager->Find(_id) : nullptr;
    if (!s) return 0.0f;
    // For a single tween this is one round, without delay or loops; for a sequence it is the whole
    // timeline.
    return s->What == TweenManager::Kind::Sequence ? _manager->SequenceLength(*s) : s->Duration;
}
float Tween::Elapsed() const {
    auto* s = _manager ? _manager->Find(_id) : nullptr;
    // Includes the delay, and for a child it counts from its place on the timeline.
    return s ? s->Elapsed : 0.0f;
}

} // namespace Engine::Tweening
