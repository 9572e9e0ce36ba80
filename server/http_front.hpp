// The backend's HTTP layer in front of the routes: one thread accepts connections and reads each
// request whole, within its limits, before any worker sees it; workers answer only complete
// requests. So a slow or endless sender costs a buffer, never a worker, and no body grows past
// its cap however it is sent.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zb::server {

struct HttpLimits {
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxHeadBytes = 16 * 1024;
    // From the connection's accept to the request's last byte.
    std::chrono::milliseconds requestDeadline{10000};
    // Connections open at once from one address, and in all.
    int connectionsPerAddress = 32;
    int connections = 4096;
    int workers = 32;
    int readers = 4;
    // An address that may send nothing now (its calls are over their limit): the seconds it
    // must wait, 0 when it may. Such a connection is answered 429 as soon as it is taken.
    std::function<int(const std::string& address)> throttled;
    // The clock of the deadlines (a test's own steps it).
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

// The routes: the HTTP library's server, whose reading of one request from a stream we call.
class Routes : public httplib::Server {
  public:
    using httplib::Server::process_request;
};

class HttpFront {
  public:
    HttpFront(Routes& routes, HttpLimits limits);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Listens on `host`:`port` (0 picks a free one) and starts the threads. Returns the port,
    // or 0 when it cannot listen.
    int listen(const std::string& host, int port);
    void stop();

    // The reply the layer itself sends: the status with the service's error format.
    static std::string errorReply(int status, const std::string& error, int errorCode, const std::string& message);

  private:
    struct Connection;
    // One reading thread: its own listening socket on the shared port (the kernel spreads new
    // connections over them) and the connections it reads.
    struct Reader {
        int listenFd = -1, epollFd = -1, wakeFd = -1;
        std::map<int, std::unique_ptr<Connection>> reading;
        std::thread thread;
    };
    bool open(Reader& r, const std::string& host, int& port);
    void loop(Reader& r);
    void work();
    void accept(Reader& r);
    void readFrom(Reader& r, Connection& c);
    void refuse(Reader& r, Connection& c, int status, const std::string& error, int errorCode,
                const std::string& message);
    void close(Reader& r, int fd);
    void release(const std::string& address);

    Routes& routes_;
    HttpLimits limits_;
    std::atomic<bool> stopping_{false};
    std::vector<std::unique_ptr<Reader>> readers_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;  // guards what follows
    std::condition_variable ready_;
    std::deque<std::unique_ptr<Connection>> complete_;
    std::map<std::string, int> perAddress_;
    int open_ = 0;
    bool workersStop_ = false;
};

}  // namespace zb::server
