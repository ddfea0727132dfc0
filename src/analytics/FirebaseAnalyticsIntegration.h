#pragma once
// Checks the service's dependencies when created; the check runs off the main
// thread and its completion keeps the default app or logs why it could not.
#include "engine/scene/Behaviour.h"

#include <future>
#include <string>

namespace Engine {
class EventLogSink;
}

namespace Analytics {

class FirebaseAnalyticsIntegration : public Engine::Behaviour {
public:
    FirebaseAnalyticsIntegration();
    ~FirebaseAnalyticsIntegration() override;
    static FirebaseAnalyticsIntegration* Instance() { return _instance; }

    void SetService(Engine::EventLogSink* service) { _service = service; }
    // Available once the dependency check completed well.
    bool HasDefaultApp() const { return _hasDefaultApp; }
    bool CheckCompleted() const { return _completed; }

protected:
    void Awake() override;
    void Update() override;
    // A check still under way when the scene ends is waited for and reported.
    void OnDestroy() override;

private:
    void Complete();

    static FirebaseAnalyticsIntegration* _instance;
    Engine::EventLogSink* _service = nullptr;
    std::future<std::string> _check; // "" when the dependencies are there, else the status
    bool _hasDefaultApp = false;
    bool _completed = false;
};

} // namespace Analytics
