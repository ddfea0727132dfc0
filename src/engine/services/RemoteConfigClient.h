#pragma once
// Remote configuration: keyed values fetched over HTTP as one JSON object, read
// with a local default each. The fetch runs without blocking the main loop
// (Update() drives it once per frame) and its end is announced on the thread
// that calls Update(), with where the values now come from.
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Where the values in use came from after a fetch.
enum class ConfigOrigin : int {
    Default = 0, // nothing fetched or cached: every read returns its local default
    Cached = 1,  // the fetch failed; the last document the server sent is in use
    Server = 2,  // the server's document of this fetch is in use
};
const char* ToString(ConfigOrigin origin);

// Settings of the client; the URL and time-outs are settings, never literals.
struct RemoteConfigSettings {
    // Document address (http or https). Empty: no fetch, local defaults only.
    std::string Url;
    long ConnectTimeoutMs = 3000;
    // Bound on the whole request, connection included.
    long TotalTimeoutMs = 8000;
    // Optional JSON object whose values win over fetched ones (developers, tests).
    std::filesystem::path OverrideFile;
    // Optional: the last good server document, used when a later fetch fails.
    std::filesystem::path CacheFile;
    // Query parameter that carries the custom user id.
    std::string UserIdParameter = "userId";
    // Larger responses are refused rather than buffered.
    std::size_t MaxDocumentBytes = 1u << 20;
};

// Payload of FetchCompleted.
struct ConfigResponse {
    ConfigOrigin Origin = ConfigOrigin::Default;
    // Why the server's values of this fetch are not in use; empty when they are.
    std::string Error;
    // HTTP status of the response; 0 when none arrived.
    long HttpStatus = 0;
};

class RemoteConfigClient {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    explicit RemoteConfigClient(RemoteConfigSettings settings);
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    // The id sent with every later fetch (escaped into the query).
    void SetCustomUserId(std::string id) { _userId = std::move(id); }
    const std::string& CustomUserId() const { return _userId; }

    // Starts a fetch; attributes are sent as query parameters. Returns false when
    // a fetch is already running. With no URL the fetch completes at the next
    // Update() with the origin it would fall back to.
    bool FetchAsync(const Attributes& attributes = {});
    // Advances a running fetch without blocking; fires FetchCompleted when it ends.
    void Update();
    // FetchAsync (unless one runs) and Update() until it ends; bounded by the
    // total time-out. For start-up paths and tests that may block.
    ConfigResponse FetchAndWait(const Attributes& attributes = {});
    bool IsFetching() const { return _fetching; }

    // Fired on the thread calling Update(), once per fetch.
    Rx::Observable<ConfigResponse> FetchCompleted() const { return _fetchCompleted.AsObservable(); }
    // Origin of the values in use; Default before any fetch ended.
    ConfigOrigin Origin() const { return _origin; }

    // Typed reads. A missing key, or a value that is not of the type (numbers and
    // booleans may also arrive as text), gives the default.
    int GetInt(const std::string& key, int fallback = 0) const;
    std::int64_t GetLong(const std::string& key, std::int64_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    bool HasValue(const std::string& key) const;

    // The address requested for the given attributes and the current user id.
    std::string RequestUrl(const Attributes& attributes) const;

private:
    struct Transfer;
    void Finish(ConfigResponse response, const std::string& body);
    void ApplyValues(const nlohmann::json& fetched);
    void LoadOverride();
    const nlohmann::json* Find(const std::string& key) const;

    RemoteConfigSettings _settings;
    std::string _userId;
    nlohmann::json _override = nlohmann::json::object();
    nlohmann::json _values = nlohmann::json::object();
    ConfigOrigin _origin = ConfigOrigin::Default;
    Rx::Subject<ConfigResponse> _fetchCompleted;
    std::unique_ptr<Transfer> _transfer;
    bool _fetching = false;
};

} // namespace Engine
