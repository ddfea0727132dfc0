#pragma once
// Settings assets that can be found by a text id or by a small resource id.
#include <string>

namespace Progress {

// Interface of assets found by id.
class IIdentified {
public:
    virtual ~IIdentified() = default;
    virtual const std::string& Id() const = 0;
    // The asset's index in its registry; -1 until a registry numbered it.
    virtual int ResourceId() const = 0;
    virtual void SetResourceId(int resourceId) = 0;
};

// Base of every identified settings asset (plant kinds and others).
class IdentifiedAsset : public IIdentified {
public:
    explicit IdentifiedAsset(std::string id = {}) : _id(std::move(id)) {}
    const std::string& Id() const override { return _id; }
    int ResourceId() const override { return _resourceId; }
    void SetResourceId(int resourceId) override { _resourceId = resourceId; }

protected:
    std::string _id;
    int _resourceId = -1;
};

} // namespace Progress
