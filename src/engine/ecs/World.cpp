/*
 * Creates, runs and tears down the systems of a world. An owning list, a creation-order list and a
 * map by type id must agree: Construct adds a system to all three before its OnCreate runs, and
 * Forget takes it out of them and out of the groups. Update runs the root group, then waits on the
 * world's pending job handle. Both the destructor and DestroySystem complete all jobs before any
 * OnDestroy.
 */
#include "engine/ecs/World.h"

#include "engine/ecs/ComponentSystemGroup.h"
#include "engine/ecs/SimulationSystemGroup.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace ECS {

World* World::DefaultGameObjectInjectionWorld = nullptr;

World::World(std::string name, WorldFlags flags)
    : _name(std::move(name)), _flags(flags), _entityManager(std::make_unique<EntityManager>()) {}

// Failures are logged and swallowed here because an exception leaving a destructor would end the
// process. Each OnDestroy has its own try, so one that throws does not keep the remaining systems
// from getting theirs.
World::~World() {
    try {
        JobScheduler::Instance().CompleteAll();
    } catch (const std::exception& e) {
        spdlog::error("World \"{}\": job failed before shutdown: {}", _name, e.what());
    }
    for (auto it = _systemOrder.rbegin(); it != _systemOrder.rend(); ++it) {
        try {
            (*it)->OnDestroy();
        } catch (const std::exception& e) {
            spdlog::error("World \"{}\": {} threw in OnDestroy: {}", _name, (*it)->Name(), e.what());
        }
    }
    // Systems go before the entity manager they may still refer to.
    while (!_owned.empty())
        _owned.pop_back();
    if (DefaultGameObjectInjectionWorld == this) DefaultGameObjectInjectionWorld = nullptr;
}

SystemBase* World::GetExistingSystem(SystemTypeId id) const {
    auto it = _byType.find(id);
    return it == _byType.end() ? nullptr : it->second;
}

// Callers look the type up first, because emplace would leave an existing map entry in place. The
// system keeps a pointer to type, so the info has to outlive it.
SystemBase* World::Construct(const SystemTypeInfo& type) {
    if (type.Kind == SystemKind::Invalid)
        throw std::invalid_argument("system type " + type.Name + " cannot be hosted");
    if (type.IsAbstract()) throw std::invalid_argument("system type " + type.Name + " is abstract");
    std::unique_ptr<SystemBase> system = type.Factory();
    system->_world = this;
    system->_typeInfo = &type;
    system->_isGroup = type.IsGroup;
    SystemBase* raw = system.get();
    _owned.push_back(std::move(system));
    _systemOrder.push_back(raw);
    _byType.emplace(type.Id, raw);
    return raw;
}

// Erasing from _owned destroys the system, so it comes last; the steps before it still read the
// type id or compare the pointer.
void World::Forget(SystemBase* system) {
    _byType.erase(system->_typeInfo->Id);
    _systemOrder.erase(std::remove(_systemOrder.begin(), _systemOrder.end(), system), _systemOrder.end());
    for (SystemBase* s : _systemOrder)
        if (s->IsGroup()) static_cast<ComponentSystemGroup*>(s)->RemoveSystemFromUpdateList(system);
    auto it = std::find_if(_owned.begin(), _owned.end(), [&](const auto& p) { return p.get() == system; });
    if (it != _owned.end()) _owned.erase(it);
}

SystemBase* World::GetOrCreateSystem(const SystemTypeInfo& type) {
    if (SystemBase* existing = GetExistingSystem(type.Id)) return existing;
    // The system is already in the map when OnCreate runs, so a request for the same type from
    // inside OnCreate finds it instead of constructing a second one.
    SystemBase* system = Construct(type);
    try {
        system->OnCreate();
    } catch (...) {
        Forget(system);
        throw;
    }
    return system;
}

// Two passes let an OnCreate find systems that come later in types. A type listed twice is
// constructed once, as the second lookup finds the first; types that existed before the call are
// skipped and do not appear in the result.
std::vector<SystemBase*> World::CreateSystems(std::span<const SystemTypeInfo* const> types,
                                              std::vector<CreationFailure>* failures) {
    const auto fail = [failures](const std::string& name, const std::exception& e) {
        spdlog::error("Could not create system {}: {}", name, e.what());
        if (failures) failures->push_back({name, e.what()});
    };
    std::vector<SystemBase*> constructed;
    for (const SystemTypeInfo* type : types) {
        if (GetExistingSystem(type->Id) != nullptr) continue;
        try {
            constructed.push_back(Construct(*type));
        } catch (const std::exception& e) {
            fail(type->Name, e);
        }
    }
    std::vector<SystemBase*> created;
    for (SystemBase* system : constructed) {
        try {
            system->OnCreate();
            created.push_back(system);
        } catch (const std::exception& e) {
            // The name is copied out before Forget destroys the system.
            fail(std::string(system->Name()), e);
            Forget(system);
        }
    }
    return created;
}

void World::DestroySystem(SystemBase* system) {
    // Null, or a system that is not the one registered here for its type, is ignored.
    if (system == nullptr || GetExistingSystem(system->_typeInfo->Id) != system) return;
    JobScheduler::Instance().CompleteAll();
    system->OnDestroy();
    Forget(system);
}

ComponentSystemGroup* World::RootGroup() const {
    return static_cast<ComponentSystemGroup*>(GetExistingSystem(SystemTypeIdOf<SimulationSystemGroup>()));
}

void World::Update() {
    ComponentSystemGroup* root = RootGroup();
    if (root == nullptr) return;
    struct FrameEnd {
        World& W;
        // Runs after the root group, also when that throws. Destructors are noexcept by default,
        // so noexcept(false) is needed to let a job's exception out of Complete(). The handle is
        // reset first so that a throw leaves no old dependency for the next frame. While another
        // exception is unwinding the wait is skipped, since a second one would terminate the
        // process.
        ~FrameEnd() noexcept(false) {
            const JobHandle pending = W._frameDependency;
            W._frameDependency = {};
            if (std::uncaught_exceptions() == 0) pending.Complete();
        }
    } end{*this};
    root->Update();
}

void World::VisitSystemTree(const std::function<void(const SystemBase&, int)>& fn) const {
    const ComponentSystemGroup* root = RootGroup();
    if (root == nullptr) return;
    struct Walker {
        const std::function<void(const SystemBase&, int)>& Fn;
        // Parents come before their children: the root gets depth 0, its systems 1, and a system
        // inside a nested group 2, which DescribeSystemTree turns into four spaces.
        void Walk(const SystemBase& s, int depth) const {
            Fn(s, depth);
            if (s.IsGroup())
                for (const SystemBase* child : static_cast<const ComponentSystemGroup&>(s).Systems())
                    Walk(*child, depth + 1);
        }
    } walker{fn};
    walker.Walk(*root, 0);
}

std::string World::DescribeSystemTree() const {
    std::string text;
    VisitSystemTree([&](const SystemBase& s, int depth) {
        text.append(static_cast<std::size_t>(depth) * 2, ' ');
        text.append(s.Name());
        text.push_back('\n');
    });
    return text;
}

} // namespace ECS
