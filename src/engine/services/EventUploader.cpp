/*
 * Queues event lines and posts them from one background thread, keeping unaccepted lines in a file
 * between runs. Enqueue puts a line in _incoming and wakes Run, which moves it to _outbox,
 * rewrites the file and sends batches from the front. _mutex guards both queues, the counters and
 * _stopping; Run releases it during the network call. Stop aborts a running transfer and joins the
 * thread after a last save, and lines enqueued later go straight to the outbox.
 */
#include "engine/services/EventUploader.h"

#include "engine/services/AtomicFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Engine {

namespace {
// The reply body is not needed, but curl treats a returned count other than the one offered as a
// write error, and without a callback it would print the body to stdout.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// curl calls this during a transfer, and a non-zero result ends it with an error. Relaxed order is
// enough because the flag publishes no other data.
int AbortWhenStopping(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

std::deque<std::string> ReadLines(const std::filesystem::path& file) {
    std::deque<std::string> lines;
    std::string text, error;
    if (!ReadWholeFile(file, text, error)) return lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size(); // a torn last line from a crash is still sent whole or not at all
        // Blank lines are skipped, as an empty element would break the JSON array built later:
        // "a\n\nb" gives "a" and "b".
        if (end > start) lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}
} // namespace

bool EventUploader::IsHttpUrl(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It is case-sensitive.
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

EventUploader::EventUploader(std::filesystem::path outboxFile, EventUploaderSettings settings)
    : _outboxFile(std::move(outboxFile)), _settings(std::move(settings)) {
    if (!IsHttpUrl(_settings.Url))
        throw std::invalid_argument("event collector URL must start with http:// or https://, found \"" +
                                    _settings.Url + "\"");
    // A batch size of 0 would post empty arrays without ever shrinking the outbox.
    _settings.BatchSize = std::max<std::size_t>(1, _settings.BatchSize);
    _settings.MaxOutboxLines = std::max<std::size_t>(1, _settings.MaxOutboxLines);
    _outbox = ReadLines(_outboxFile);
    if (_outbox.size() > _settings.MaxOutboxLines) {
        _counters.Dropped += _outbox.size() - _settings.MaxOutboxLines;
        _outbox.erase(_outbox.begin(), _outbox.end() - static_cast<std::ptrdiff_t>(_settings.MaxOutboxLines));
        RewriteOutbox();
    }
    // Started last, because Run uses the outbox and settings prepared above, which were touched
    // without the lock.
    _thread = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
    Stop();
}

void EventUploader::Enqueue(std::string line) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            // After Stop the line still goes to the outbox, for the next run.
            _outbox.push_back(std::move(line));
            RewriteOutbox();
            return;
        }
        _incoming.push_back(std::move(line));
    }
    _wake.notify_one();
}

void EventUploader::Stop() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping && !_thread.joinable()) return;
        // Set under the lock, so Run cannot miss it between testing its wait condition and going
        // to sleep.
        _stopping = true;
    }
    _abort = true;
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

EventUploader::Counters EventUploader::Snapshot() const {
    std::lock_guard lock(_mutex);
    Counters c = _counters;
    // Derived here instead of being kept up to date. A batch being sent still counts, since it
    // stays in _outbox until accepted.
    c.Waiting = _outbox.size() + _incoming.size();
    return c;
}

bool EventUploader::WaitUntilDelivered(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    return _delivered.wait_for(lock, timeout, [this] { return _incoming.empty() && _outbox.empty(); });
}

// Replaces the file with the current _outbox. The caller holds _mutex, except in the constructor,
// where no thread runs yet. On failure the lines stay in memory and sending goes on.
bool EventUploader::RewriteOutbox() {
    std::string text;
    for (const std::string& line : _outbox) {
        text += line;
        text += '\n';
    }
    std::string error;
    if (!WriteFileAtomically(_outboxFile, text, error)) {
        _counters.LastError = error;
        return false;
    }
    return true;
}

void EventUploader::TakeIncoming() {
    if (_incoming.empty()) return;
    std::vector<std::string> taken;
    taken.swap(_incoming);
    for (std::string& line : taken)
        _outbox.push_back(std::move(line));
    if (_outbox.size() > _settings.MaxOutboxLines) {
        // With a cap of 5000, 4990 waiting lines and 25 new ones make 5015, so the 15 oldest go.
        std::size_t drop = _outbox.size() - _settings.MaxOutboxLines;
        _counters.Dropped += drop;
        _outbox.erase(_outbox.begin(), _outbox.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    // Appending is cheap, but a dropped head needs the whole file rewritten; the
    // file is small (capped), so one atomic rewrite serves both.
    RewriteOutbox();
}

// The lines are already JSON, so joining them with commas is enough: {"a":1} and {"b":2} become
// [{"a":1},{"b":2}]. Runs without _mutex and reads only _settings, which stays unchanged after
// construction, and the atomic _abort.
bool EventUploader::SendBatch(const std::vector<std::string>& batch, std::string& error) {
    std::string body = "[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i) body += ',';
        body += batch[i];
    }
    body += ']';

    CURL* easy = curl_easy_init();
    if (!easy) {
        error = "curl_easy_init failed";
        return false;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(easy, CURLOPT_URL, _settings.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for time-outs, which is needed off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _settings.ConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, _settings.TotalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // curl keeps only the pointer, so body must live until the transfer has ended.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // The progress callback, and with it the abort on Stop, works only when progress is switched
    // on.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &_abort);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "cropchain-events/1");
    CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    if (code != CURLE_OK) {
        error = std::string("POST ") + _settings.Url + ": " +
                (errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return false;
    }
    // curl reports success for any completed HTTP exchange, so the status needs its own test.
    // Redirects are not followed, so a 302 counts as a failure too.
    if (status < 200 || status >= 300) {
        error = "POST " + _settings.Url + ": HTTP " + std::to_string(status);
        return false;
    }
    return true;
}

void EventUploader::Run() {
    using Clock = std::chrono::steady_clock;
    auto nextAttempt = Clock::now();
    double pause = 0.0;
    std::unique_lock lock(_mutex);
    while (true) {
        // With an empty outbox only a new line or Stop matters, and the hour is just an upper
        // bound. Otherwise the thread sleeps until the next attempt is due.
        _wake.wait_until(lock, _outbox.empty() ? Clock::now() + std::chrono::hours(1) : nextAttempt, [&] {
            return _stopping || !_incoming.empty() || (!_outbox.empty() && Clock::now() >= nextAttempt);
        });
        TakeIncoming();
        // Tested after TakeIncoming, so lines handed over before Stop are in the file when the
        // thread ends.
        if (_stopping) break;
        // New lines also wake the thread during a retry pause; they are saved at once but do not
        // shorten the pause.
        if (_outbox.empty() || Clock::now() < nextAttempt) continue;

        std::size_t count = std::min(_settings.BatchSize, _outbox.size());
        // The send runs without the lock, so Enqueue never waits for the network;
        // only this thread changes the front of the outbox.
        std::vector<std::string> batch(_outbox.begin(), _outbox.begin() + static_cast<std::ptrdiff_t>(count));
        lock.unlock();
        std::string error;
        bool ok = SendBatch(batch, error);
        lock.lock();
        if (ok) {
            // Lines added during the send went to the back, so the first count entries are still
            // the batch.
            _outbox.erase(_outbox.begin(), _outbox.begin() + static_cast<std::ptrdiff_t>(count));
            _counters.Sent += count;
            RewriteOutbox();
            pause = 0.0;
            nextAttempt = Clock::now();
            if (_outbox.empty() && _incoming.empty()) _delivered.notify_all();
        } else {
            ++_counters.FailedAttempts;
            _counters.LastError = error;
            // With the defaults the pauses run 1, 2, 4 and so on up to 256, then stay at 300
            // seconds; a success resets them.
            pause =
                pause <= 0.0 ? _settings.FirstRetrySeconds : std::min(pause * 2.0, _settings.MaxRetrySeconds);
            nextAttempt = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pause));
        }
    }
}

} // namespace Engine
