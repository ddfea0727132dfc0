#include "engine/services/RemoteConfigClient.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/JsonNumbers.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

namespace Engine {

const char* ToString(ConfigOrigin origin) {
    switch (origin) {
    case ConfigOrigin::Default:
        return "Default";
    case ConfigOrigin::Cached:
        return "Cached";
    case ConfigOrigin::Server:
        return "Server";
    }
    return "?";
}

namespace {

// Global set-up has to come before other curl use and must happen once per process, however many
// clients exist or threads call this.
void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The escaped text is allocated by curl, so it is copied and then released with curl_free. If
// escaping fails, the result is an empty string.
std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// Extends JsonToIntegral to whole numbers sent as text. The entire string must be consumed: "42"
// gives 42, while "42 ", "3.0" and an empty string are refused and leave out unchanged.
template <class Int> bool IntegralOf(const nlohmann::json& v, Int& out) {
    if (JsonToIntegral(v, out)) return true;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        Int parsed{};
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
        out = parsed;
        return true;
    }
    return false;
}

} // namespace

// One HTTP request on a multi handle, so the main loop can drive it without blocking.
struct RemoteConfigClient::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle must leave the multi handle before either is cleaned up. The null checks
    // cover a Transfer for which only one handle could be created.
    ~Transfer() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // Checked before appending, so the body never grows past the limit. With a limit of 1000
        // and 900 bytes held, a block of 100 is accepted and a block of 101 ends the transfer.
        if (t->body.size() + bytes > t->limit) {
            t->tooLarge = true;
            return 0; // makes curl stop with a write error
        }
        t->body.append(data, bytes);
        return bytes;
    }
};

// Overrides are readable at once, before any fetch. The cache file is not consulted here; it is
// read only when a fetch fails.
RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings) : _settings(std::move(settings)) {
    LoadOverride();
    _values = _override;
}

// Defined here because destroying the unique_ptr needs the complete Transfer type, which the
// header only declares.
RemoteConfigClient::~RemoteConfigClient() = default;

void RemoteConfigClient::LoadOverride() {
    if (_settings.OverrideFile.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(_settings.OverrideFile, ec)) return;
    std::string text, error;
    if (!ReadWholeFile(_settings.OverrideFile, text, error)) {
        spdlog::error("Remote configuration override ignored: {}", error);
        return;
    }
    try {
        nlohmann::json doc = nlohmann::json::parse(text);
        if (!doc.is_object()) {
            spdlog::error("Remote configuration override {} ignored: top level is a JSON {}, not an object",
                          _settings.OverrideFile.string(), doc.type_name());
            return;
        }
        _override = std::move(doc);
    } catch (const nlohmann::json::exception& e) {
        spdlog::error("Remote configuration override {} ignored: {}", _settings.OverrideFile.string(),
                      e.what());
    }
}

std::string RemoteConfigClient::RequestUrl(const Attributes& attributes) const {
    EnsureCurlGlobal();
    CURL* easy = curl_easy_init();
    std::string url = _settings.Url;
    // A URL that already has a query is extended with '&'. For example, one ending in "cfg?v=1"
    // with user id "a b" ends in "cfg?v=1&userId=a%20b".
    char sep = url.find('?') == std::string::npos ? '?' : '&';
    auto add = [&](const std::string& name, const std::string& value) {
        url += sep;
        url += Escape(easy, name);
        url += '=';
        url += Escape(easy, value);
        sep = '&';
    };
    if (!_userId.empty()) add(_settings.UserIdParameter, _userId);
    for (const auto& [name, value] : attributes)
        add(name, value);
    curl_easy_cleanup(easy);
    return url;
}

bool RemoteConfigClient::FetchAsync(const Attributes& attributes) {
    if (_fetching) return false;
    _fetching = true;
    if (_settings.Url.empty()) return true; // completes at the next Update()

    EnsureCurlGlobal();
    auto t = std::make_unique<Transfer>();
    t->limit = _settings.MaxDocumentBytes;
    t->multi = curl_multi_init();
    t->easy = curl_easy_init();
    if (!t->multi || !t->easy) {
        _transfer.reset();
        // This path completes the fetch inside the call, so subscribers are notified before
        // FetchAsync returns.
        Finish({ConfigOrigin::Default, "cannot create an HTTP request", 0}, {});
        return true;
    }
    std::string url = RequestUrl(attributes);
    curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    // Only plain web requests: a URL setting must not reach files or other protocols.
    curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so a 302 reaches the status check in Update and counts as a
    // failed fetch.
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT_MS, _settings.ConnectTimeoutMs);
    curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, _settings.TotalTimeoutMs);
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    // curl keeps this raw pointer and the error buffer's address. Both stay valid when t is moved
    // into _transfer below, because only ownership moves and the object stays where it is.
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(t->easy, CURLOPT_USERAGENT, "cropchain-remote-config/1");
    curl_multi_add_handle(t->multi, t->easy);
    _transfer = std::move(t);
    return true;
}

void RemoteConfigClient::Update() {
    if (!_fetching) return;
    if (!_transfer) {
        Finish({ConfigOrigin::Default, "no remote configuration URL is set", 0}, {});
        return;
    }
    int running = 0;
    // Does whatever work is possible right now and returns; the completion message appears in the
    // queue read below.
    curl_multi_perform(_transfer->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(_transfer->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURLcode code = msg->data.result;
        long status = 0;
        curl_easy_getinfo(_transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        // Tested before the curl code, because refusing the data also makes curl report a write
        // error, and that text would hide the real cause.
        if (_transfer->tooLarge) {
            error = "document larger than " + std::to_string(_settings.MaxDocumentBytes) + " bytes";
        } else if (code != CURLE_OK) {
            error = _transfer->errorBuffer[0] ? _transfer->errorBuffer : curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            error = "HTTP status " + std::to_string(status);
        }
        // The body is taken out and the transfer destroyed before Finish, because Finish notifies
        // subscribers and one of them may start a new fetch. Resetting afterwards would destroy
        // that new transfer. The loop must also end here, since it reads from the handle just
        // released.
        std::string body = std::move(_transfer->body);
        _transfer.reset();
        Finish({error.empty() ? ConfigOrigin::Server : ConfigOrigin::Default, error, status}, body);
        return;
    }
}

ConfigResponse RemoteConfigClient::FetchAndWait(const Attributes& attributes) {
    ConfigResponse last;
    // Subscribed before the fetch starts, so a fetch that completes inside FetchAsync is captured
    // too. If a fetch is already running, this waits for that one and the attributes given here
    // are not sent.
    auto sub = _fetchCompleted.Subscribe([&last](const ConfigResponse& r) { last = r; });
    FetchAsync(attributes);
    while (_fetching) {
        Update();
        // Sleeps until there is network activity or 50 ms pass, so the loop does not spin. Without
        // a transfer there is nothing to wait for.
        if (_fetching && _transfer) curl_multi_poll(_transfer->multi, nullptr, 0, 50, nullptr);
    }
    sub.Dispose();
    return last;
}

void RemoteConfigClient::Finish(ConfigResponse response, const std::string& body) {
    nlohmann::json fetched;
    if (response.Error.empty()) {
        try {
            fetched = nlohmann::json::parse(body);
            if (!fetched.is_object())
                response.Error = std::string("document is a JSON ") + fetched.type_name() + ", not an object";
        } catch (const nlohmann::json::exception& e) {
            response.Error = std::string("document is not JSON: ") + e.what();
        }
    }
    if (response.Error.empty()) {
        response.Origin = ConfigOrigin::Server;
        if (!_settings.CacheFile.empty()) {
            std::string error;
            if (!WriteFileAtomically(_settings.CacheFile, fetched.dump(), error))
                spdlog::warn("Remote configuration cache not written: {}", error);
        }
    } else {
        response.Origin = ConfigOrigin::Default;
        fetched = nlohmann::json::object();
        std::error_code ec;
        if (!_settings.CacheFile.empty() && std::filesystem::exists(_settings.CacheFile, ec)) {
            std::string text, error;
            try {
                if (ReadWholeFile(_settings.CacheFile, text, error)) {
                    nlohmann::json cached = nlohmann::json::parse(text);
                    if (cached.is_object()) {
                        fetched = std::move(cached);
                        response.Origin = ConfigOrigin::Cached;
                    }
                }
            } catch (const nlohmann::json::exception&) {
                // A damaged cache is only a lost optimisation: the defaults stand.
            }
        }
        spdlog::warn("Remote configuration fetch failed ({}); using {} values", response.Error,
                     response.Origin == ConfigOrigin::Cached ? "cached" : "local default");
    }
    ApplyValues(fetched);
    _origin = response.Origin;
    _fetching = false;
    _fetchCompleted.OnNext(response);
}

// Replaces the whole set, so a key absent from the new document disappears. Overrides win per
// top-level key, and nested objects are replaced rather than merged: fetched {"a":1,"b":2} with
// override {"b":5} gives a = 1 and b = 5.
void RemoteConfigClient::ApplyValues(const nlohmann::json& fetched) {
    _values = fetched;
    for (auto it = _override.begin(); it != _override.end(); ++it)
        _values[it.key()] = it.value();
}

// The pointer refers into _values and must not be kept across a call that can finish a fetch.
const nlohmann::json* RemoteConfigClient::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &*it;
}

bool RemoteConfigClient::HasValue(const std::string& key) const {
    return Find(key) != nullptr;
}

// A number that does not fit also gives the fallback: 3000000000 is too large for a 32-bit int,
// though GetLong returns it.
int RemoteConfigClient::GetInt(const std::string& key, int fallback) const {
    const nlohmann::json* v = Find(key);
    int out = fallback;
    return v && IntegralOf(*v, out) ? out : fallback;
}

std::int64_t RemoteConfigClient::GetLong(const std::string& key, std::int64_t fallback) const {
    const nlohmann::json* v = Find(key);
    std::int64_t out = fallback;
    return v && IntegralOf(*v, out) ? out : fallback;
}

float RemoteConfigClient::GetFloat(const std::string& key, float fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_number()) {
        // A number beyond float's range would read as infinity: a setting never wants that.
        const double d = v->get<double>();
        return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
                                                                                     : fallback;
    }
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        float parsed = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(parsed))
            return parsed;
    }
    return fallback;
}

// Text matches in any letter case, so "TRUE" is true. Numbers are not converted: 1 and "1" both
// give the fallback.
bool RemoteConfigClient::GetBool(const std::string& key, bool fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        if (s == "true") return true;
        if (s == "false") return false;
    }
    return fallback;
}

std::string RemoteConfigClient::GetString(const std::string& key, const std::string& fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    // Scalars come back as their JSON text, such as "3" or "true". Null, arrays and objects give
    // the fallback.
    if (v->is_number() || v->is_boolean()) return v->dump();
    return fallback;
}

} // namespace Engine
