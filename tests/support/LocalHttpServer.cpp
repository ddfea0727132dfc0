/*
 * Serves scripted HTTP answers from one background thread. The constructor binds and listens
 * before it starts the thread, which loops in Run, accepts a connection and lets Serve deal with
 * it before taking the next. Test threads and the server thread share the scripted answer and the
 * recorded requests under _mutex; Serve copies what it needs under the lock, then waits and sends
 * outside it. Waiting is cut into polls of at most 20 ms that recheck _stop, so the destructor can
 * join the thread.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace TestSupport {

namespace {

// Port 0 lets the system choose a free port, which getsockname then reads back. The caller owns
// the returned descriptor.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("bind: ") + std::strerror(errno));
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    _listenFd = BindLoopback(_port);
    if (::listen(_listenFd, 8) != 0) {
        ::close(_listenFd);
        throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
    }
    // Last, because Run uses the listening socket at once. A client may connect before the first
    // accept: the kernel queues it.
    _thread = std::thread([this] { Run(); });
}

// The thread must have ended before the socket closes, or it could poll a descriptor number
// already given to something else.
LocalHttpServer::~LocalHttpServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    ::close(_listenFd);
}

// Also ends Hang for later requests; one already hanging keeps the copy Serve took, and a set
// delay stays.
void LocalHttpServer::Respond(int status, std::string body, std::string contentType) {
    std::lock_guard lock(_mutex);
    _hang = false;
    _status = status;
    _body = std::move(body);
    _contentType = std::move(contentType);
}

void LocalHttpServer::Hang() {
    std::lock_guard lock(_mutex);
    _hang = true;
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<std::string> LocalHttpServer::RequestLines() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<std::string> LocalHttpServer::RequestBodies() const {
    std::lock_guard lock(_mutex);
    return _bodies;
}

void LocalHttpServer::Delay(int milliseconds) {
    std::lock_guard lock(_mutex);
    _delayMs = milliseconds;
}

int LocalHttpServer::UnusedPort() {
    // Bound but never listening: the kernel refuses connections to it while we hold it
    // only briefly; closing it leaves a port nothing else on a test machine picks up at once.
    int port = 0;
    int fd = BindLoopback(port);
    ::close(fd);
    return port;
}

void LocalHttpServer::Run() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    // TCP may split the request anywhere, even inside the blank line, so each round searches all
    // that has arrived.
    while (!_stop && request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[2048];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    // The body, when the request announces one.
    std::size_t headerEnd = request.find("\r\n\r\n");
    std::size_t bodyLength = 0;
    if (headerEnd != std::string::npos) {
        std::string headers = request.substr(0, headerEnd);
        for (char& c : headers)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t at = headers.find("content-length:");
        // 15 is the length of "content-length:"; strtoul skips the blank after it and stops at the
        // first non-digit.
        if (at != std::string::npos) bodyLength = std::strtoul(headers.c_str() + at + 15, nullptr, 10);
        // With the blank line found at 60 and a length of 20, reading goes on to 60 + 4 + 20 = 84
        // bytes.
        while (!_stop && request.size() < headerEnd + 4 + bodyLength) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A body cut short is still recorded and answered, unlike cut headers, which return
            // above.
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
    }
    bool hang;
    int delayMs;
    std::string response;
    {
        std::lock_guard lock(_mutex);
        // Recorded before any delay or hang, so a test can see a request that has not been
        // answered.
        _requests.push_back(request.substr(0, request.find("\r\n")));
        if (headerEnd != std::string::npos) _bodies.push_back(request.substr(headerEnd + 4, bodyLength));
        hang = _hang;
        delayMs = _delayMs;
        response = "HTTP/1.1 " + std::to_string(_status) + " " + Reason(_status) +
                   "\r\nContent-Type: " + _contentType +
                   "\r\nContent-Length: " + std::to_string(_body.size()) + "\r\nConnection: close\r\n\r\n" +
                   _body;
    }
    if (hang) {
        // Keep the connection open and silent; the client's time-out must end it.
        while (!_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buf[256];
                if (::read(fd, buf, sizeof buf) <= 0) return; // client gave up
            }
        }
        return;
    }
    // Counts in steps of 10 ms, so 25 becomes three steps, about 30 ms.
    for (int waited = 0; waited < delayMs && !_stop; waited += 10)
        ::poll(nullptr, 0, 10);
    const char* data = response.data();
    size_t left = response.size();
    while (left > 0) {
        // send may take only part of the data. MSG_NOSIGNAL turns a client that has gone into an
        // error return instead of a SIGPIPE, which by default would end the test program.
        ssize_t n = ::send(fd, data, left, MSG_NOSIGNAL);
        if (n <= 0) return;
        data += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace TestSupport
