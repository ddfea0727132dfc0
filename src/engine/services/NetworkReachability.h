#pragma once
// Whether the device can reach a network: a platform query behind an
// interface, so tests and scripted runs can say it instead.
namespace Engine {

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual bool IsReachable() = 0;
};

// The system's answer: some interface other than loopback is up, running and
// has an address.
class SystemNetworkReachability final : public INetworkReachability {
public:
    bool IsReachable() override;
};

// A set answer (tests, and runs that script the network).
class FixedNetworkReachability final : public INetworkReachability {
public:
    explicit FixedNetworkReachability(bool reachable) : Reachable(reachable) {}
    bool IsReachable() override {
        ++Queries;
        return Reachable;
    }
    bool Reachable;
    int Queries = 0;
};

} // namespace Engine
