#include "engine/physics/PhysicsWorld.h"

#include "engine/app/AppLoop.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Engine::Physics {

// ---------------------------------------------------------------- Box2D hooks

// Box2D calls these while the world is locked: they only read and record.
class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& w) : _w(w) {}

    void BeginContact(b2Contact* contact) override { Report(contact, true); }
    void EndContact(b2Contact* contact) override { Report(contact, false); }

    // One interested side is enough to form a contact, since either mask may name the other's
    // layer. Notify tests the receiving collider's own mask again, so the uninterested side hears
    // nothing. Fixtures without an owner collide with nothing.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = _w.OwnerOf(a);
        const Collider* cb = _w.OwnerOf(b);
        if (!ca || !cb) return false;
        return Contains(ca->Mask(), cb->Layer()) || Contains(cb->Mask(), ca->Layer());
    }

private:
    void Report(b2Contact* contact, bool enter) {
        Collider* a = _w.OwnerOf(contact->GetFixtureA());
        Collider* b = _w.OwnerOf(contact->GetFixtureB());
        if (a && b) _w.Record(a, b, enter);
    }
    PhysicsWorld& _w;
};

// Slot indices are stored plus one, so user data 0, Box2D's default, means no owner: pointer 1
// leads to _slots[0].
Collider* PhysicsWorld::OwnerOf(b2Fixture* f) const {
    const std::uintptr_t index = f->GetUserData().pointer;
    return index > 0 && index <= _slots.size() ? _slots[index - 1].Owner : nullptr;
}

// ---------------------------------------------------------------- lifetime

namespace {
// Calls visit with the owner of every slot whose bit is set in marks (one bit per slot).
template <class Slots, class Visit>
void VisitMarkedColliders(const std::vector<std::uint64_t>& marks, const Slots& slots, Visit&& visit) {
    for (std::size_t word = 0; word < marks.size(); ++word)
        for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1)
            visit(*slots[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))].Owner);
}

// Box2D grows its broad-phase pair buffer and its contact blocks the first time a step finds more
// overlapping pairs than ever, in the middle of play, and has no call to reserve them. A crowd of
// overlapping sensors stepped once while the world is made (before any listener is set) gives
// both room for far more pairs than an arena ever holds; then the crowd is destroyed.
void WarmBroadPhase(b2World& world) {
    // All circles sit on one spot, so every pair overlaps: 48 · 47 / 2 = 1128 pairs in a single
    // step.
    constexpr int Crowd = 48;
    b2Body* bodies[Crowd];
    b2BodyDef body;
    // Dynamic, because Box2D makes no contact between two bodies that are both non-dynamic.
    body.type = b2_dynamicBody;
    body.position.Set(1.0e6f, 1.0e6f);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.isSensor = true;
    for (b2Body*& b : bodies) {
        b = world.CreateBody(&body);
        b->CreateFixture(&fixture);
    }
    world.Step(0.02f, 1, 1);
    for (b2Body* b : bodies)
        world.DestroyBody(b);
}
} // namespace

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      _queryWorld(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      _callbacks(std::make_unique<Callbacks>(*this)) {
    WarmBroadPhase(*_world);
    // Room for far more touches starting and ending in one step than an arena sees, so recording
    // them never allocates in play (the two lists trade places at every delivery).
    _events.reserve(EventRoom);
    _delivering.reserve(EventRoom);
    _dynamic.reserve(DynamicRoom);
    _world->SetContactListener(_callbacks.get());
    _world->SetContactFilter(_callbacks.get());
    _world->SetAllowSleeping(false);
}

PhysicsWorld::PhysicsWorld(AppLoop& loop) : PhysicsWorld() {
    _loop = &loop;
    // The delta is read from the loop on every call, so a later change of the fixed step is picked
    // up.
    _stepHandler = loop.AddHandler(FramePhase::FixedPhysics, [this] { Step(_loop->Time().FixedDeltaTime); });
    _triggerHandler = loop.AddHandler(FramePhase::FixedTriggers, [this] { DeliverTriggers(); });
}

// The handlers go first because they capture this. Registered colliders then lose their body,
// fixture, handle and world pointers, which would otherwise dangle once the Box2D world is freed.
PhysicsWorld::~PhysicsWorld() {
    if (_loop) {
        _loop->RemoveHandler(_stepHandler);
        _loop->RemoveHandler(_triggerHandler);
    }
    for (Slot& s : _slots) {
        if (!s.Owner) continue;
        s.Owner->_body = nullptr;
        s.Owner->_fixture = nullptr;
        s.Owner->_handle = {};
        s.Owner->_world = nullptr;
    }
    // _callbacks is declared after _world and so is destroyed before it; clearing both hooks
    // leaves the Box2D world no pointer to a dead object.
    _world->SetContactListener(nullptr);
    _world->SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(AppLoop& loop) {
    return loop.Extension<PhysicsWorld>();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Register(Collider& c) {
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        _slots.emplace_back();
        index = static_cast<std::uint32_t>(_slots.size() - 1);
        _pushed.resize((_slots.size() + 63) / 64);
        _behind.resize(_pushed.size());
    }
    _slots[index].Owner = &c;
    c._handle = {index + 1, _slots[index].Generation};
    c._serial = _nextSerial++;
    ++_count;
}

// The body is destroyed while the slot still names its owner, because the EndContact calls this
// causes look the collider up. The generation is raised afterwards, so those recorded exits no
// longer resolve and DeliverTriggers skips them. A second call finds a null handle and does
// nothing.
void PhysicsWorld::Unregister(Collider& c) {
    if (c._handle.IsNull()) return;
    DestroyBody(c);
    Slot& s = _slots[c._handle.Index - 1];
    s.Owner = nullptr;
    ++s.Generation;
    _freeSlots.push_back(c._handle.Index - 1);
    c._handle = {};
    --_count;
}

// The generation tells the slot's present owner from earlier ones. If handle {3, 1} is
// unregistered, slot 2 moves to generation 2 and its next owner gets {3, 2}; the old handle then
// resolves to null.
Collider* PhysicsWorld::Resolve(ColliderHandle h) const {
    if (h.IsNull() || h.Index > _slots.size()) return nullptr;
    const Slot& s = _slots[h.Index - 1];
    return s.Generation == h.Generation ? s.Owner : nullptr;
}

static b2BodyType ToBox2D(BodyKind kind) {
    switch (kind) {
    case BodyKind::Static:
        return b2_staticBody;
    case BodyKind::Kinematic:
        // Kinematic colliders are placed by their objects and never given a velocity, so a
        // Box2D static body, moved the same way, forms exactly the same contacts (with dynamic
        // bodies only). A Box2D kinematic body would instead be an island of its own that every
        // step solves and times, for nothing: a harvester's trail of trucks made most of them.
        return b2_staticBody;
    case BodyKind::Dynamic:
        return b2_dynamicBody;
    }
    return b2_staticBody;
}

void PhysicsWorld::CreateBody(Collider& c) {
    const Transform& t = c.GetTransform();
    const glm::vec3 p = t.Position();
    b2BodyDef def;
    def.type = ToBox2D(c._kind);
    def.position.Set(p.x, p.z);
    def.angle = -glm::radians(t.Yaw());
    // A sleeping body forms no new contacts, and SetTransform does not wake one.
    def.allowSleep = false;
    def.awake = true;
    def.fixedRotation = true;
    def.gravityScale = 0.0f;
    def.userData.pointer = c._handle.Index;
    c._body = WorldFor(c).CreateBody(&def);
    Count(c, +1);
    SetPushed(c, true);
    c._pushedPosition = {p.x, p.z};
    c._pushedAngle = def.angle;
    c._angleRotation = t.Rotation();
    c._pushedScale = t.LossyScale();
    RebuildFixture(c);
}

void PhysicsWorld::DestroyBody(Collider& c) {
    if (!c._body) return;
    Count(c, -1);
    SetPushed(c, false);
    c._body->GetWorld()->DestroyBody(c._body); // ends its contacts (recorded as exits)
    c._body = nullptr;
    c._fixture = nullptr;
}

void PhysicsWorld::MoveToItsWorld(Collider& c) {
    if (!c._body) return;
    const bool enabled = c._body->IsEnabled();
    // Taken out of the world it was in, then made again in its own.
    c._queryOnly = !c._queryOnly;
    DestroyBody(c);
    c._queryOnly = !c._queryOnly;
    CreateBody(c);
    if (!enabled) {
        c._body->SetEnabled(false);
        SetPushed(c, false);
    }
}

void PhysicsWorld::Count(Collider& c, int delta) {
    const int layer = delta > 0 ? c._layer : c._countedLayer;
    if (layer < 0) return;
    std::uint32_t* counts = c._queryOnly ? _queryCount : _touchingCount;
    LayerMask& layers = c._queryOnly ? _queryLayers : _touchingLayers;
    counts[layer] = static_cast<std::uint32_t>(static_cast<int>(counts[layer]) + delta);
    if (counts[layer] == 0)
        layers &= ~MaskOf(layer);
    else
        layers |= MaskOf(layer);
    c._countedLayer = delta > 0 ? c._layer : -1;
}

void PhysicsWorld::RebuildFixture(Collider& c) {
    if (!c._body) return;
    if (c._fixture) c._body->DestroyFixture(c._fixture);
    const Collider::Shape shape = c.Describe(c._pushedScale);
    constexpr float MinSize = 1.0e-3f; // Box2D needs a shape with some area
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (shape.IsCircle) {
        circle.m_p.Set(shape.Offset.x, shape.Offset.y);
        circle.m_radius = std::max(MinSize, shape.Radius);
        fd.shape = &circle;
    } else {
        box.SetAsBox(std::max(MinSize, shape.HalfSize.x), std::max(MinSize, shape.HalfSize.y),
                     b2Vec2(shape.Offset.x, shape.Offset.y), 0.0f);
        fd.shape = &box;
    }
    fd.isSensor = c._isTrigger;
    fd.density = 1.0f;
    fd.userData.pointer = c._handle.Index;
    c._fixture = c._body->CreateFixture(&fd);
    c._reach = glm::length(shape.Offset) +
               (shape.IsCircle ? circle.m_radius
                               : glm::length(glm::vec2(box.m_vertices[0].x - box.m_centroid.x,
                                                       box.m_vertices[0].y - box.m_centroid.y)) +
                                     box.m_radius);
}

void PhysicsWorld::Push(Collider& c, bool force) {
    if (!c._body) return;
    const Transform& t = c.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    if (scale != c._pushedScale) {
        c._pushedScale = scale;
        RebuildFixture(c);
    }
    const glm::vec3 p = t.Position();
    MoveBody(c, glm::vec2(p.x, p.z), t.Rotation(), force);
    if (c._kind == BodyKind::Dynamic) {
        // Scene objects move the bodies; nothing in the step may carry them on.
        c._body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        c._body->SetAngularVelocity(0.0f);
    }
}

void PhysicsWorld::MoveBody(Collider& c, const glm::vec2& position, const glm::quat& rotation,
                            bool force) const {
    // The yaw costs an arc tangent: taken again only when the rotation it comes from changed.
    const float angle = rotation == c._angleRotation
                            ? c._pushedAngle
                            : -glm::radians(Transform::YawOf(rotation * glm::vec3(0.0f, 0.0f, 1.0f)));
    if (force || position != c._pushedPosition || angle != c._pushedAngle) {
        c._body->SetTransform(b2Vec2(position.x, position.y), angle);
        c._pushedPosition = position;
        c._pushedAngle = angle;
    }
    c._angleRotation = rotation;
    SetBehind(c, false);
}

void PhysicsWorld::SetEnabled(Collider& c, bool enabled) {
    if (!c._body || c._body->IsEnabled() == enabled) return;
    if (enabled) Push(c, true);
    c._body->SetEnabled(enabled);
    SetPushed(c, enabled);
}

void PhysicsWorld::Refilter(Collider& c) {
    if (c._body && c._countedLayer != c._layer) {
        Count(c, -1);
        Count(c, +1);
    }
    if (c._fixture) c._fixture->Refilter();
}

void PhysicsWorld::SetBodyKind(Collider& c) {
    if (!c._body) return;
    // Changing the type makes Box2D drop the body's contacts, so touching pairs record an exit
    // and, if they still qualify, an enter at the next step.
    c._body->SetType(ToBox2D(c._kind));
    c._body->SetSleepingAllowed(false);
    c._body->SetAwake(true);
}

void PhysicsWorld::SetSensor(Collider& c) {
    // Switches the existing fixture in place, which keeps its contacts, unlike RebuildFixture.
    if (c._fixture) c._fixture->SetSensor(c._isTrigger);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SyncTransforms() {
    VisitMarkedColliders(_pushed, _slots, [this](Collider& c) { Push(c, false); });
}

void PhysicsWorld::Step(float dt) {
    PushForStep();
    _world->Step(std::max(0.0f, dt), 1, 1);
}

// Box2D moves a body's broad-phase box (and looks for new pairs around it) whenever the body
// leaves the box's small margin, and trailing trucks leave it nearly every step. But only a
// dynamic body forms contacts, and a touch begins or ends only where the shapes overlap before
// or after the step: a static body that no dynamic one comes near, at the pose Box2D has or
// at the pose it gets, has the same (no) touches at either. Such a body stays put; the step's
// pose is kept for queries (CatchUp), so what they see is what a pushed body would give.
namespace {
// Added to every reach: well beyond Box2D's overlap tolerance and its polygons' skin.
constexpr float TouchMargin = 0.5f;
} // namespace

void PhysicsWorld::PushForStep() {
    const auto each = [this](auto&& visit) { VisitMarkedColliders(_pushed, _slots, visit); };
    // Dynamic and query-only bodies first: the dynamic ones are where the touches can be.
    _dynamic.clear();
    _dynamicReach = 0.0f;
    each([this](Collider& c) {
        if (c._queryOnly || c._kind != BodyKind::Dynamic) {
            if (c._queryOnly) Push(c, false);
            return;
        }
        Push(c, false);
        _dynamic.push_back(Reaching{c._pushedPosition.x, c._pushedPosition.y, c._reach});
        _dynamicReach = std::max(_dynamicReach, c._reach);
    });
    std::sort(_dynamic.begin(), _dynamic.end(),
              [](const Reaching& a, const Reaching& b) { return a.X < b.X; });
    each([this](Collider& c) {
        if (c._queryOnly || c._kind == BodyKind::Dynamic) return;
        const Transform& t = c.GetTransform();
        const glm::vec3 p = t.Position();
        const glm::vec2 position(p.x, p.z);
        if (t.LossyScale() != c._pushedScale || NearDynamic(position, c._reach) ||
            NearDynamic(c._pushedPosition, c._reach)) {
            Push(c, false);
            return;
        }
        c._stepPosition = position;
        c._stepRotation = t.Rotation();
        SetBehind(c, position != c._pushedPosition || c._stepRotation != c._angleRotation);
    });
}

bool PhysicsWorld::NearDynamic(const glm::vec2& position, float reach) const {
    const float span = reach + _dynamicReach + TouchMargin;
    auto it = std::lower_bound(_dynamic.begin(), _dynamic.end(), position.x - span,
                               [](const Reaching& d, float x) { return d.X < x; });
    for (; it != _dynamic.end() && it->X <= position.x + span; ++it) {
        const float r = reach + it->Reach + TouchMargin;
        const float dx = position.x - it->X, dy = position.y - it->Y;
        if (dx * dx + dy * dy < r * r) return true;
    }
    return false;
}

void PhysicsWorld::CatchUp(LayerMask mask, const glm::vec2& lower, const glm::vec2& upper) const {
    if (_behindCount == 0) return;
    // A body neither at its old pose nor at the step's reaches into the box gives the query
    // nothing either way (the margin as in NearDynamic).
    const auto reaches = [&](const glm::vec2& p, float reach) {
        reach += TouchMargin;
        return p.x + reach >= lower.x && p.x - reach <= upper.x && p.y + reach >= lower.y &&
               p.y - reach <= upper.y;
    };
    VisitMarkedColliders(_behind, _slots, [&](Collider& c) {
        if (Contains(mask, c.Layer()) &&
            (reaches(c._stepPosition, c._reach) || reaches(c._pushedPosition, c._reach)))
            MoveBody(c, c._stepPosition, c._stepRotation, false);
    });
}

// Box2D may list a pair's fixtures in either order, so the lower serial is put first: serials 7
// and 3 are stored as A = 3, B = 7, and enters and exits of one pair share a key. Handles and
// serials are copied instead of pointers because a collider may be gone before delivery.
void PhysicsWorld::Record(Collider* a, Collider* b, bool enter) {
    if (b->_serial < a->_serial) std::swap(a, b);
    _events.push_back(Event{a->_handle, b->_handle, a->_serial, b->_serial, _eventOrder++, enter});
}

// Tells one side of a touch, so DeliverTriggers calls it twice with the roles swapped. A listener
// set on the collider itself takes the call alone; otherwise every active behaviour on the object
// that implements ITriggerListener gets it.
void PhysicsWorld::Notify(Collider& own, Collider& other, bool enter) {
    if (!own.IsActiveAndEnabled() || !Contains(own.Mask(), other.Layer())) return;
    auto call = [&](ITriggerListener& l) {
        if (enter)
            l.OnTriggerEnter(own, other);
        else
            l.OnTriggerExit(own, other);
    };
    if (own._listener) {
        call(*own._listener);
        return;
    }
    SceneObject& obj = own.Object();
    // By index: a listener may add components to its object.
    for (std::size_t i = 0; i < obj.Components().size(); ++i) {
        Behaviour* b = obj.Components()[i].get();
        if (!b->IsActiveAndEnabled()) continue;
        if (auto* l = dynamic_cast<ITriggerListener*>(b)) {
            call(*l);
            if (!own.IsActiveAndEnabled()) return; // a listener switched the collider off
        }
    }
}

void PhysicsWorld::DeliverTriggers() {
    if (_events.empty()) return;
    // Swapping leaves _events empty for whatever listeners cause while they run, so the list being
    // walked never grows under the loop. Both vectors keep their capacity for later steps.
    std::swap(_events, _delivering);
    _eventOrder = 0;
    // Order decides within a pair, as std::sort does not keep equal elements in sequence. Exit (3,
    // 7) with order 0, enter (1, 9) with order 2 and enter (3, 7) with order 5 are delivered as
    // (1, 9), then the (3, 7) exit, then its enter.
    std::sort(_delivering.begin(), _delivering.end(), [](const Event& x, const Event& y) {
        if (x.SerialA != y.SerialA) return x.SerialA < y.SerialA;
        if (x.SerialB != y.SerialB) return x.SerialB < y.SerialB;
        return x.Order < y.Order;
    });
    // Declared outside the try so that the handler knows which event failed: with five events and
    // a throw at i = 1, events 2 to 4 are queued again.
    std::size_t i = 0;
    try {
        for (; i < _delivering.size(); ++i) {
            const Event& e = _delivering[i];
            Collider* a = Resolve(e.A);
            Collider* b = Resolve(e.B);
            if (!a || !b) continue;
            Notify(*a, *b, e.Enter);
            // The first listener may have destroyed either collider, so both handles are resolved
            // again before the other side is told.
            a = Resolve(e.A);
            b = Resolve(e.B);
            if (a && b) Notify(*b, *a, e.Enter);
        }
    } catch (...) {
        // The failing touch is dropped; the ones after it wait for the next delivery.
        for (std::size_t k = i + 1; k < _delivering.size(); ++k) {
            _events.push_back(_delivering[k]);
            _events.back().Order = _eventOrder++;
        }
        _delivering.clear();
        throw;
    }
    _delivering.clear();
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) const {
    return Contains(mask, c.Layer()) && (triggers == QueryTriggers::Collide || !c.IsTrigger()) &&
           c.IsActiveAndEnabled();
}

// The layer, trigger and enabled test every query applies to what Box2D reports.
struct PhysicsWorld::QueryFilter {
    const PhysicsWorld* W;
    LayerMask Mask;
    QueryTriggers Triggers;
    // The collider of an accepted fixture, else null.
    Collider* Accept(b2Fixture* f) const {
        Collider* c = W->OwnerOf(f);
        return c && W->Accepts(*c, Mask, Triggers) ? c : nullptr;
    }
};

namespace {

struct Ray {
    glm::vec3 Origin, Dir; // Dir unit length in 3-D
    glm::vec2 From, To;    // ground-plane segment
    float Length;          // along the 3-D ray
};

// Flattens a 3-D ray to a ground segment while keeping its 3-D length. Direction (3, 4, 0) with
// distance 10 becomes (0.6, 0.8, 0), so the segment runs only 6 units along x. Returns false,
// leaving ray untouched, when no usable ground direction exists.
bool MakeRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Ray& ray) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(len > 0.0f) || !std::isfinite(len)) return false;
    const glm::vec3 dir = direction / len;
    const glm::vec2 ground(dir.x, dir.z);
    if (glm::length(ground) < 1.0e-6f) return false; // straight up or down: no prism is entered
    const float length =
        (maxDistance > 0.0f && std::isfinite(maxDistance)) ? maxDistance : PhysicsWorld::UnboundedDistance;
    ray = Ray{origin, dir, {origin.x, origin.z}, glm::vec2(origin.x, origin.z) + ground * length, length};
    return true;
}

// The fraction along the ground segment equals the fraction along the 3-D ray, as both are
// straight. For the ray in MakeRay's example, fraction 0.5 gives distance 5 and a point 4 above
// the origin.
RaycastHit MakeHit(const Ray& ray, Collider* c, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    RaycastHit hit;
    hit.Hit = c;
    hit.Handle = c->Handle();
    hit.World = c->World();
    hit.Distance = fraction * ray.Length;
    hit.Point = glm::vec3(point.x, ray.Origin.y + ray.Dir.y * hit.Distance, point.y);
    hit.Normal = glm::vec3(normal.x, 0.0f, normal.y);
    return hit;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
    Ray ray;
    if (!MakeRay(origin, direction, maxDistance, ray)) return std::nullopt;
    struct Nearest : b2RayCastCallback {
        QueryFilter Filter;
        const Ray* R;
        std::optional<RaycastHit> Best;
        std::uint64_t BestSerial = 0;
        float BestFraction = 2.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = Filter.Accept(f);
            if (!c) return -1.0f; // skip it, keep going
            if (fraction < BestFraction || (fraction == BestFraction && c->Serial() < BestSerial)) {
                Best = MakeHit(*R, c, point, normal, fraction);
                BestFraction = fraction;
                BestSerial = c->Serial();
            }
            return fraction; // only nearer hits from here on
        }
    } cb;
    cb.Filter = {this, mask, triggers};
    cb.R = &ray;
    // The nearest over both worlds: the order of fraction, then serial, does not depend on theirs.
    if (MayHold(*_world, mask)) CatchUp(mask, glm::min(ray.From, ray.To), glm::max(ray.From, ray.To));
    for (b2World* world : {_world.get(), _queryWorld.get()})
        if (MayHold(*world, mask))
            world->RayCast(&cb, b2Vec2(ray.From.x, ray.From.y), b2Vec2(ray.To.x, ray.To.y));
    return cb.Best;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                                 QueryTriggers triggers) const {
    const float distance = glm::length(to - from);
    if (!(distance > 0.0f)) return std::nullopt;
    // The direction need not be unit length, as MakeRay normalizes it; the measured distance is
    // what ends the ray at the target point.
    return Raycast(from, to - from, distance, mask, triggers);
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::vector<RaycastHit>& out, LayerMask mask,
                                     QueryTriggers triggers) const {
    out.clear();
    Ray ray;
    if (!MakeRay(origin, direction, maxDistance, ray)) return 0;
    struct All : b2RayCastCallback {
        QueryFilter Filter;
        const Ray* R;
        std::vector<RaycastHit>* Out;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = Filter.Accept(f);
            if (!c) return -1.0f;
            Out->push_back(MakeHit(*R, c, point, normal, fraction));
            return 1.0f; // the whole length
        }
    } cb;
    cb.Filter = {this, mask, triggers};
    cb.R = &ray;
    cb.Out = &out;
    if (MayHold(*_world, mask)) CatchUp(mask, glm::min(ray.From, ray.To), glm::max(ray.From, ray.To));
    for (b2World* world : {_world.get(), _queryWorld.get()})
        if (MayHold(*world, mask))
            world->RayCast(&cb, b2Vec2(ray.From.x, ray.From.y), b2Vec2(ray.To.x, ray.To.y));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.Distance != b.Distance) return a.Distance < b.Distance;
        return a.Hit->Serial() < b.Hit->Serial();
    });
    return out.size();
}

std::size_t PhysicsWorld::Overlaps(const glm::vec3& center, float radius, LayerMask mask,
                                   QueryTriggers triggers) const {
    _scratch.clear();
    radius = std::max(0.0f, radius);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set(b2Vec2(center.x, center.z), 0.0f);
    struct Query : b2QueryCallback {
        QueryFilter Filter;
        const b2CircleShape* Circle;
        const b2Transform* At;
        std::vector<Collider*>* Out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = Filter.Accept(f);
            if (c && b2TestOverlap(Circle, 0, f->GetShape(), 0, *At, f->GetBody()->GetTransform()))
                Out->push_back(c);
            return true;
        }
    } cb;
    cb.Filter = {this, mask, triggers};
    cb.Circle = &circle;
    cb.At = &at;
    cb.Out = &_scratch;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.z - radius);
    box.upperBound.Set(center.x + radius, center.z + radius);
    if (MayHold(*_world, mask))
        CatchUp(mask, {box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y});
    for (b2World* world : {_world.get(), _queryWorld.get()})
        if (MayHold(*world, mask)) world->QueryAABB(&cb, box);
    std::sort(_scratch.begin(), _scratch.end(),
              [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
    _scratch.erase(std::unique(_scratch.begin(), _scratch.end()), _scratch.end());
    return _scratch.size();
}

std::size_t PhysicsWorld::OverlapCircle(const glm::vec3& center, float radius, std::span<Collider*> out,
                                        LayerMask mask, QueryTriggers triggers) const {
    // When the span is too small the earliest registered colliders are kept: with five overlaps
    // and room for three, the three lowest serials are written.
    const std::size_t n = std::min(Overlaps(center, radius, mask, triggers), out.size());
    std::copy_n(_scratch.begin(), n, out.begin());
    return n;
}

std::size_t PhysicsWorld::OverlapCircle(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                        LayerMask mask, QueryTriggers triggers) const {
    Overlaps(center, radius, mask, triggers);
    out.assign(_scratch.begin(), _scratch.end());
    return out.size();
}

} // namespace Engine::Physics
