#pragma once
// Sends event lines (one JSON object each) to a collector in batches: an HTTP
// POST of a JSON array, on a background thread of its own. Lines wait in an
// outbox file until the collector accepted them, so they survive a restart;
// failed sends are retried with growing pauses; the outbox is capped (oldest
// lines dropped and counted). Nothing here ever blocks the caller's frame:
// Enqueue only hands the line over.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

struct EventUploaderSettings {
    // http or https; anything else is refused at construction.
    std::string Url;
    std::size_t BatchSize = 50;
    std::size_t MaxOutboxLines = 5000;
    long ConnectTimeoutMs = 3000;
    long TotalTimeoutMs = 10000;
    double FirstRetrySeconds = 1.0;
    double MaxRetrySeconds = 300.0;
};

class EventUploader {
public:
    // Reads lines left in outboxFile by an earlier run and starts sending.
    // Throws std::invalid_argument for a URL that is not http(s).
    EventUploader(std::filesystem::path outboxFile, EventUploaderSettings settings);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    void Enqueue(std::string line);
    // Writes what is still waiting to the outbox and ends the thread (an upload
    // under way is cut short). Called by the destructor.
    void Stop();

    // Waits until every line handed over so far was accepted, or the time ran out.
    bool WaitUntilDelivered(std::chrono::milliseconds timeout);

    struct Counters {
        std::size_t Sent = 0;           // lines the collector accepted
        std::size_t Dropped = 0;        // oldest lines dropped from a full outbox
        std::size_t FailedAttempts = 0; // sends that failed (status, time-out, refused)
        std::size_t Waiting = 0;        // lines in the outbox and not yet written to it
        std::string LastError;          // the last failure, "" when none
    };
    Counters Snapshot() const;

    static bool IsHttpUrl(const std::string& url);

private:
    void Run();
    // Appends the handed-over lines to the outbox (file and memory), applying the cap.
    // Called with _mutex held.
    void TakeIncoming();
    bool RewriteOutbox();
    // Posts the lines as one JSON array; true when the collector accepted them.
    bool SendBatch(const std::vector<std::string>& batch, std::string& error);

    std::filesystem::path _outboxFile;
    EventUploaderSettings _settings;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _delivered;
    std::vector<std::string> _incoming; // handed over, not yet in the outbox
    std::deque<std::string> _outbox;    // in the outbox file, not yet accepted
    Counters _counters;
    bool _stopping = false;
    std::atomic<bool> _abort{false};
    std::thread _thread;
};

} // namespace Engine
