#pragma once
// A tiny HTTP server for tests: listens on 127.0.0.1 on a port the system picks,
// answers every request the same scripted way, and remembers what was asked.
// One connection at a time is plenty for a client under test.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Every later request gets this status and body.
    void Respond(int status, std::string body, std::string contentType = "application/json");
    // Every later request is read and then left without an answer until the server stops.
    void Hang();

    int Port() const { return _port; }
    // http://127.0.0.1:<port><path>
    std::string Url(const std::string& path = "/config.json") const;
    // Every later answer is sent only after this delay (a slow server).
    void Delay(int milliseconds);
    // Request lines received so far ("GET /config.json?userId=... HTTP/1.1").
    std::vector<std::string> RequestLines() const;
    // The bodies of the requests received so far (by their Content-Length).
    std::vector<std::string> RequestBodies() const;

    // A local port on which nothing listens (connections to it are refused).
    static int UnusedPort();

private:
    void Run();
    void Serve(int fd);

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    bool _hang = false;
    int _status = 200;
    std::string _body = "{}";
    std::string _contentType = "application/json";
    std::vector<std::string> _requests;
    std::vector<std::string> _bodies;
    int _delayMs = 0;
    std::thread _thread;
};

} // namespace TestSupport
