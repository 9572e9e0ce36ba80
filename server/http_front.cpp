/*
 * Reader threads, each with its own listening socket and epoll set, gather a connection's bytes in
 * a Connection until readFrom finds where the request ends. Ownership then moves from the reader's
 * map through complete_ to a worker, which runs the routes over the bytes in memory, sends the
 * reply and closes, so a connection carries one request. A connection that breaks a limit goes to
 * refuse instead and stays with its reader, parked, until it is closed. accept raises the counts
 * in perAddress_ and open_ and release lowers them, both under mutex_. stop joins the readers
 * before it ends the workers, so nothing is queued behind them.
 */
#include "http_front.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "api_error.hpp"

namespace zb::server {

namespace {

using Clock = std::chrono::steady_clock;

// A refused connection is kept a moment after its reply, and what the client still sends is read
// and dropped: closing a connection with unread bytes resets it, and a reset can cut the reply
// from a client that has not read it yet (a busy machine). A sender that goes on past the drain
// budget is closed anyway; reading it costs no more than that budget.
// Each drop gives a slow sender another moment, up to its longest stay.
constexpr auto kParkTime = std::chrono::milliseconds(1000);
constexpr auto kParkLongest = std::chrono::milliseconds(10000);
// Counted from the moment of parking, over all reads together; the connection is closed by the
// read that takes the count past it.
constexpr std::size_t kDrainBytes = 512 * 1024;
// Covers the whole reply, not each send: a client that takes a few bytes at a time cannot hold a
// worker by making slow progress.
constexpr auto kWriteTime = std::chrono::milliseconds(5000);
// Bounds both the epoll wait and the gap between deadline scans, so a passed deadline is noticed a
// little late, not at once.
constexpr auto kScanEvery = std::chrono::milliseconds(50);

// The casts matter: std::tolower is undefined for a negative char, and header bytes come from the
// client.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's bytes, so it must not be used after that buffer changes.
// Spaces and tabs go from both ends, a carriage return only from the back.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Sends what the socket takes now; the layer's own replies are small.
void sendNow(int fd, const std::string& bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT); }

// Sends all of `bytes`, waiting for the socket while the time allows.
bool sendAll(int fd, const std::string& bytes) {
    const auto until = Clock::now() + kWriteTime;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The sockets are non-blocking from accept4, so a full send buffer shows as EAGAIN and the
        // poll below does the waiting. MSG_NOSIGNAL turns a vanished client into an error here
        // instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n > 0) {
            at += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // With 5000 ms allowed and 1200 ms gone, the poll waits 3800 ms at most. The time is
            // looked at only when the socket is full, so a reply that fits is sent without regard
            // to it.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(left));
            continue;
        }
        return false;
    }
    return true;
}

// One complete request, read from memory, its reply gathered and sent in one piece.
class BufferedStream : public httplib::Stream {
  public:
    // The request bytes are held by reference and not copied: the string must outlive the stream
    // and stay unchanged while it is read.
    BufferedStream(const std::string& in, int fd, std::string address, int port, int localPort)
        : in_(in), fd_(fd), address_(std::move(address)), port_(port), localPort_(localPort) {}
    bool is_readable() const override { return at_ < in_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Gives what is left when less than `size` remains, and 0 at the end, which a reader takes
        // as the end of the stream. It never waits, since the request is already whole.
        const std::size_t n = std::min(size, in_.size() - at_);
        std::memcpy(ptr, in_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // Nothing reaches the socket here; work() sends the gathered reply once the routes are
        // done, so a slow client cannot stall a handler in the middle of its writes.
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = address_;
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = localPort_;
    }
    socket_t socket() const override { return fd_; }
    const std::string& out() const { return out_; }

  private:
    const std::string& in_;
    std::size_t at_ = 0;
    std::string out_;
    int fd_;
    std::string address_;
    int port_, localPort_;
};

}  // namespace

// Owned by one thread at a time: the reader while it is in Reader::reading, then the queue under
// mutex_, then the worker that took it. That is why its fields need no lock of their own.
struct HttpFront::Connection {
    int fd = -1;
    std::string address;
    int port = 0, localPort = 0;
    // First the time by which the request must be whole; after a refusal, the time at which the
    // parked connection is closed.
    Clock::time_point deadline;
    std::string in;
    // The head, once its end is found.
    std::size_t headEnd = 0;
    // How the end of the body is found, chosen once when the head is parsed.
    enum class Body { None, Length, Chunked, UntilClose } body = Body::None;
    std::size_t length = 0;
    std::size_t expectFrom = 0, expectTo = 0;  // the Expect line, answered here and dropped
    // Where the chunked body's reading goes on, what it held so far, and whether its last
    // chunk came (trailers follow).
    std::size_t chunkAt = 0, decoded = 0;
    bool lastChunk = false;
    // A refused connection: its reply sent, it waits for the client to close or for its time.
    bool parked = false;
    std::size_t drained = 0;  // bytes dropped since it was parked
    Clock::time_point parkedUntil;  // its stay ends then, whatever it sends
    bool counted = false;  // holds a place in perAddress_
};

// Builds the reply by hand, since a refused request never reaches the routes. Content-Length
// counts the bytes of the dumped JSON, so the client knows where the reply ends even before the
// connection closes.
std::string HttpFront::errorReply(int status, const std::string& error, int errorCode, const std::string& message) {
    const std::string body = errorBody({status, error, errorCode, message}).dump();
    std::string r = "HTTP/1.1 " + std::to_string(status) + " " + httpStatusName(status) +
                    "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n";
    if (status == 429) r += "Retry-After: 1\r\n";
    return r + "\r\n" + body;
}

HttpFront::HttpFront(Routes& routes, HttpLimits limits) : routes_(routes), limits_(limits) {}

HttpFront::~HttpFront() { stop(); }

// Sets up one reader's sockets and returns false on the first failure, leaving any descriptor it
// made in `r` for stop() to close.
bool HttpFront::open(Reader& r, const std::string& host, int& port) {
    r.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (r.listenFd < 0) return false;
    int yes = 1;
    ::setsockopt(r.listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(r.listenFd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof a;
    if (::inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1 ||
        ::bind(r.listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(r.listenFd, 1024) != 0 ||
        ::getsockname(r.listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return false;
    // Written back through the reference: when port 0 was asked for, this is the one the kernel
    // picked, and the next readers bind to it with SO_REUSEPORT.
    port = ntohs(a.sin_port);
    r.epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    r.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = r.listenFd;
    ::epoll_ctl(r.epollFd, EPOLL_CTL_ADD, r.listenFd, &e);
    e.data.fd = r.wakeFd;
    ::epoll_ctl(r.epollFd, EPOLL_CTL_ADD, r.wakeFd, &e);
    return true;
}

int HttpFront::listen(const std::string& host, int port) {
    // A second listen() starts afresh: the old threads, sockets and counts are gone before the
    // stop flags are cleared.
    stop();
    stopping_ = false;
    workersStop_ = false;
    // The first reader picks the port when asked to; the others share it.
    for (int i = 0; i < std::max(1, limits_.readers); ++i) {
        // Stored before open() so that, if it fails, stop() finds the reader and closes what it
        // had opened.
        readers_.push_back(std::make_unique<Reader>());
        if (!open(*readers_.back(), host, port)) {
            stop();
            return 0;
        }
    }
    // No thread starts until every socket is open, so a failure above has none to unwind.
    for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });
    // The thread keeps a reference to its Reader; the unique_ptr keeps that object in place
    // whatever the vector does.
    for (auto& r : readers_) r->thread = std::thread([this, reader = r.get()] { loop(*reader); });
    return port;
}

void HttpFront::stop() {
    // Set before the wake-up is written, so a reader roused by it sees the flag and leaves its
    // loop.
    stopping_ = true;
    for (auto& r : readers_) {
        const std::uint64_t one = 1;
        if (r->wakeFd >= 0) (void)::write(r->wakeFd, &one, sizeof one);
        if (r->thread.joinable()) r->thread.join();
    }
    {
        // The flag changes under the lock because a worker tests it under the same lock; otherwise
        // the change could fall between its test and its sleep, and the notify would be missed.
        std::lock_guard lock(mutex_);
        workersStop_ = true;
    }
    ready_.notify_all();
    // A worker in the middle of a request finishes and sends its reply before it ends, so stop()
    // can last as long as the slowest route.
    for (auto& w : workers_) w.join();
    workers_.clear();
    // All threads are joined from here on, so the maps and the queue are touched without the lock.
    for (auto& r : readers_) {
        for (auto& [fd, c] : r->reading) ::close(fd);
        for (int fd : {r->listenFd, r->epollFd, r->wakeFd})
            if (fd >= 0) ::close(fd);
    }
    readers_.clear();
    // Requests that were read whole but not yet taken by a worker are closed without an answer.
    for (auto& c : complete_) ::close(c->fd);
    complete_.clear();
    // The closes above do not go through release(), so the counts are reset here in one go.
    perAddress_.clear();
    open_ = 0;
}

void HttpFront::loop(Reader& r) {
    ::pthread_setname_np(::pthread_self(), "zb-http-read");
    // Holds up to 256 events a turn; epoll is used level-triggered, so what does not fit is
    // reported again by the next wait.
    std::vector<epoll_event> events(256);
    auto lastScan = Clock::now();  // scans go by real time; deadlines by the limits' clock
    bool acceptPaused = false;
    while (!stopping_) {
        const int n = ::epoll_wait(r.epollFd, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(kScanEvery.count()));
        for (int i = 0; i < n; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            // The eventfd is not read, as it is written only by stop(): the loop condition ends
            // the thread next.
            if (fd == r.wakeFd) continue;
            if (fd == r.listenFd) {
                accept(r);
                // accept() returns only when accept4 has failed, so errno still holds that
                // failure. The usual one is EAGAIN, meaning no connection is waiting.
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: stop listening for a moment rather than spin.
                    epoll_event e{};
                    // The event mask is left at zero: the socket stays registered but silent, and
                    // the next scan turns it on again.
                    e.data.fd = r.listenFd;
                    ::epoll_ctl(r.epollFd, EPOLL_CTL_MOD, r.listenFd, &e);
                    acceptPaused = true;
                }
                continue;
            }
            // An event may belong to a connection closed earlier in this same batch; it is then no
            // longer in the map and is passed over.
            auto it = r.reading.find(fd);
            if (it != r.reading.end()) readFrom(r, *it->second);
        }
        if (Clock::now() - lastScan < kScanEvery) continue;
        lastScan = Clock::now();
        // Read once for the whole scan, so all connections are judged against the same moment.
        const auto now = limits_.now();
        if (acceptPaused) {
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.fd = r.listenFd;
            ::epoll_ctl(r.epollFd, EPOLL_CTL_MOD, r.listenFd, &e);
            acceptPaused = false;
        }
        // The descriptors are collected first because close() erases from the map, which would
        // break the loop going over it.
        std::vector<int> late;
        for (auto& [fd, c] : r.reading)
            if (now >= c->deadline) late.push_back(fd);
        for (int fd : late) {
            Connection& c = *r.reading[fd];
            // A parked connection already had its reply, so its time running out just closes it;
            // one still sending gets a 408 and is parked in turn.
            if (c.parked) close(r, fd);
            else refuse(r, c, 408, "RequestTimeout", 1123, "The request did not arrive in time");
        }
    }
}

void HttpFront::accept(Reader& r) {
    for (;;) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(r.listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Neither means the queue is empty: a signal cut the call short, or one client left
            // before it was taken. The next may be waiting.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        errno = 0;
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
        c->address = ip;
        c->port = ntohs(peer.sin_port);
        sockaddr_in local{};
        len = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
        c->localPort = ntohs(local.sin_port);
        // Fixed at accept and not moved by arriving bytes, so sending one byte now and then does
        // not prolong a request.
        c->deadline = limits_.now() + limits_.requestDeadline;
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        epoll_event e{};
        e.events = EPOLLIN | EPOLLRDHUP;
        e.data.fd = fd;
        ::epoll_ctl(r.epollFd, EPOLL_CTL_ADD, fd, &e);
        Connection& ref = *c;
        // Registered before the limits are checked, because a refused connection too must be read
        // and timed by this loop. `ref` stays valid, as only the pointer moves.
        r.reading[fd] = std::move(c);
        bool over = false, full = false;
        {
            std::lock_guard lock(mutex_);
            // Both limits are tested and the place taken under one lock, since the other readers
            // are doing the same. With a limit of 32, the 32nd connection finds 31 and enters; the
            // 33rd finds 32 and is refused.
            full = open_ >= limits_.connections;
            over = perAddress_[ref.address] >= limits_.connectionsPerAddress;
            if (!over && !full) {
                ++perAddress_[ref.address];
                ++open_;
                ref.counted = true;
            } else if (perAddress_[ref.address] == 0) {
                // Looking the address up created a zero entry; without this, refused addresses
                // would pile up in the map.
                perAddress_.erase(ref.address);
            }
        }
        // Done after the lock is let go: refuse() may call release(), which takes mutex_ itself. A
        // throttled connection was counted, so its refusal gives the place back.
        if (full) refuse(r, ref, 503, "ServiceUnavailable", 1123, "The server has too many connections");
        else if (over) refuse(r, ref, 429, "APIClientRequestRateLimitExceeded", 1199, "Too many connections from one address");
        else if (limits_.throttled && limits_.throttled(ref.address) > 0)
            refuse(r, ref, 429, "APIClientRequestRateLimitExceeded", 1199, "The client has made too many requests");
    }
}

// Called each time the socket has something; it goes on from the state kept in `c`. close()
// destroys `c` and the hand-over gives it to a worker, so each of those paths must return without
// touching it again.
void HttpFront::readFrom(Reader& r, Connection& c) {
    char buf[16 * 1024];
    if (c.parked) {
        for (;;) {
            const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return close(r, c.fd);  // the client has closed its side
            c.drained += static_cast<std::size_t>(n);
            if (c.drained > kDrainBytes) return close(r, c.fd);
            // Each read allows another second but never past parkedUntil: data at 9.5 s after the
            // refusal gives 10 s, not 10.5 s.
            c.deadline = std::min(limits_.now() + kParkTime, c.parkedUntil);
        }
    }
    bool closed = false;
    for (;;) {
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0) {
            c.in.append(buf, static_cast<std::size_t>(n));
            // Stops at 64 KiB held, so the size limits below are checked before more is buffered.
            // Bytes left in the socket raise the event again.
            if (c.in.size() >= sizeof buf * 4) break;  // parse before reading on
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        closed = true;  // the peer is done sending, or the connection failed
        break;
    }

    // headEnd is never 0 once the head was parsed, so later calls skip straight to the body.
    if (!c.headEnd) {
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c.in.size() > limits_.maxHeadBytes)
                return refuse(r, c, 431, "RequestHeaderFieldsTooLarge", 1000, "The request head is too large");
            if (closed) close(r, c.fd);
            return;
        }
        if (end + 4 > limits_.maxHeadBytes)
            return refuse(r, c, 431, "RequestHeaderFieldsTooLarge", 1000, "The request head is too large");
        c.headEnd = end + 4;
        bool hasLength = false, chunked = false, expect = false;
        // Starts after the request line. `end` is where the last header line's own line break
        // begins, so a request without headers starts at end + 2 and the loop does not run.
        for (std::size_t at = c.in.find("\r\n") + 2; at < end + 2;) {
            const std::size_t eol = c.in.find("\r\n", at);
            const std::string_view line(c.in.data() + at, eol - at);
            const std::size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                const std::string_view name = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
                if (iequals(name, "Content-Length")) {
                    std::size_t length = 0;
                    // Twelve digits at most keep stoull from overflowing, and the digit check
                    // keeps it from throwing or taking a sign. A repeated header passes when its
                    // value is equal: 20 and 20 is fine, 20 and 30 is refused, as the body's end
                    // would be unclear.
                    if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string_view::npos ||
                        (hasLength && std::stoull(std::string(value)) != c.length))
                        return refuse(r, c, 400, "InvalidParams", 1000, "Content-Length is not valid");
                    length = std::stoull(std::string(value));
                    hasLength = true;
                    c.length = length;
                } else if (iequals(name, "Transfer-Encoding")) {
                    if (!iequals(value, "chunked"))
                        return refuse(r, c, 400, "InvalidParams", 1000, "Only chunked transfer encoding is understood");
                    chunked = true;
                } else if (iequals(name, "Expect") && iequals(value, "100-continue")) {
                    expect = true;
                    c.expectFrom = at;
                    c.expectTo = eol + 2;
                }
            }
            at = eol + 2;
        }
        // Taking either one could put the end of the body in a different place from where the
        // routes, or a proxy before us, see it.
        if (hasLength && chunked)
            return refuse(r, c, 400, "InvalidParams", 1000, "A body has either a length or chunks, not both");
        // Judged by the declared length, so an oversized body is refused before it is sent.
        if (hasLength && c.length > limits_.maxBodyBytes)
            return refuse(r, c, 413, "RequestEntityTooLarge", 1000, "The request body is too large");
        // A body with neither length nor chunks ends where the client stops sending, as an
        // HTTP/1.0 client sends one; a request of a method without a body has none.
        const std::string_view method(c.in.data(), std::min(c.in.find(' '), end));
        const bool carries = method == "POST" || method == "PUT" || method == "PATCH";
        // Framing headers count before the method: a GET with a Content-Length has its body read,
        // while a DELETE with neither header ends at its head.
        c.body = chunked     ? Connection::Body::Chunked
                 : hasLength ? Connection::Body::Length
                 : carries   ? Connection::Body::UntilClose
                             : Connection::Body::None;
        c.chunkAt = c.headEnd;
        // A client that sent Expect may hold its body back until it gets this; the check above has
        // already refused a declared length over the limit.
        if (expect && c.body != Connection::Body::None) sendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
    }

    // 0 stands for "not whole yet", which is unambiguous as a complete request ends at headEnd or
    // later.
    std::size_t end = 0;
    switch (c.body) {
        case Connection::Body::None:
            end = c.headEnd;
            break;
        case Connection::Body::Length:
            if (c.in.size() >= c.headEnd + c.length) end = c.headEnd + c.length;
            break;
        case Connection::Body::UntilClose:
            if (c.in.size() - c.headEnd > limits_.maxBodyBytes)
                return refuse(r, c, 413, "RequestEntityTooLarge", 1000, "The request body is too large");
            if (closed) end = c.in.size();
            break;
        case Connection::Body::Chunked:
            // Chunk framing may not make the bytes read much more than the body it carries.
            if (c.in.size() - c.headEnd > 2 * limits_.maxBodyBytes + 4096)
                return refuse(r, c, 413, "RequestEntityTooLarge", 1000, "The request body is too large");
            // Goes on from chunkAt, past the chunks already checked. For a body "5", "hello", "0"
            // and an empty line, with H the head's end: the first chunk moves chunkAt to H+10, the
            // zero chunk to H+13, and the empty line there sets the end to H+15.
            for (;;) {
                const std::size_t eol = c.in.find("\r\n", c.chunkAt);
                if (eol == std::string::npos) break;
                if (c.lastChunk) {
                    if (eol == c.chunkAt) {
                        end = eol + 2;
                        break;
                    }
                    c.chunkAt = eol + 2;  // a trailer line
                    continue;
                }
                std::string_view size(c.in.data() + c.chunkAt, eol - c.chunkAt);
                size = trim(size.substr(0, size.find(';')));
                // Eight hex digits are at most 0xFFFFFFFF, so the conversion cannot overflow and
                // the sums below stay small. Anything after a semicolon, a chunk extension, was
                // cut off above.
                if (size.empty() || size.size() > 8 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
                    return refuse(r, c, 400, "InvalidParams", 1000, "The chunked body is not valid");
                const std::size_t bytes = std::stoul(std::string(size), nullptr, 16);
                // Checked on the announced size, before the chunk's data has arrived.
                if (c.decoded + bytes > limits_.maxBodyBytes)
                    return refuse(r, c, 413, "RequestEntityTooLarge", 1000, "The request body is too large");
                if (bytes == 0) {
                    c.lastChunk = true;
                    c.chunkAt = eol + 2;
                    continue;
                }
                // Waits until the data and its closing line break are all in. chunkAt and decoded
                // are unchanged, so the next call parses this size line again and counts the chunk
                // once.
                if (c.in.size() < eol + 2 + bytes + 2) break;
                if (c.in.compare(eol + 2 + bytes, 2, "\r\n") != 0)
                    return refuse(r, c, 400, "InvalidParams", 1000, "The chunked body is not valid");
                c.decoded += bytes;
                c.chunkAt = eol + 2 + bytes + 2;
            }
            break;
    }
    if (!end) {
        // The peer will send no more, so the request can never become whole; it is dropped without
        // a reply.
        if (closed) close(r, c.fd);
        return;
    }

    // Whole: a worker answers it. What came after it is not ours to read.
    ::epoll_ctl(r.epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
    // With a head of 100 bytes, a length of 20 and 130 bytes read, 120 are kept.
    c.in.resize(end);
    // Comes after the cut, since `end` was measured with the Expect line still in place.
    if (c.expectTo) c.in.erase(c.expectFrom, c.expectTo - c.expectFrom);
    // Taken out of the map before it is queued: from then on this reader's scans and stop() cannot
    // touch a connection that a worker may be closing.
    auto node = r.reading.extract(c.fd);
    {
        std::lock_guard lock(mutex_);
        complete_.push_back(std::move(node.mapped()));
    }
    ready_.notify_one();
}

void HttpFront::refuse(Reader& r, Connection& c, int status, const std::string& error, int errorCode, const std::string& message) {
    // Sent without waiting, because a reader serves many connections and must not block on one.
    sendNow(c.fd, errorReply(status, error, errorCode, message));
    ::shutdown(c.fd, SHUT_WR);
    // The place is given back now, so parked connections do not keep new ones out; clearing the
    // flag stops close() from releasing it twice.
    if (c.counted) {
        release(c.address);
        c.counted = false;
    }
    c.parked = true;
    // clear() alone would keep the memory; a parked connection should hold no buffer.
    c.in.clear();
    c.in.shrink_to_fit();
    c.deadline = limits_.now() + kParkTime;
    // Set once and not moved later: the upper bound for the deadline that each read pushes on.
    c.parkedUntil = limits_.now() + kParkLongest;
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.fd = c.fd;
    ::epoll_ctl(r.epollFd, EPOLL_CTL_MOD, c.fd, &e);
}

// Ends a connection the reader still owns, and destroys its Connection. An unknown descriptor is
// ignored.
void HttpFront::close(Reader& r, int fd) {
    auto it = r.reading.find(fd);
    if (it == r.reading.end()) return;
    ::epoll_ctl(r.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    if (it->second->counted) release(it->second->address);
    ::close(fd);
    r.reading.erase(it);
}

// Gives back the place one counted connection held, so it must run once for each. It locks mutex_,
// which the caller must not hold.
void HttpFront::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --open_;
    auto it = perAddress_.find(address);
    // The entry goes when its last connection does, so the map holds only addresses with open
    // connections.
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
}

void HttpFront::work() {
    ::pthread_setname_np(::pthread_self(), "zb-http-work");
    for (;;) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return workersStop_ || !complete_.empty(); });
            // Checked before the queue, so at a stop the remaining requests are left for stop() to
            // close.
            if (workersStop_) return;
            c = std::move(complete_.front());
            complete_.pop_front();
        }
        // Built outside the lock, so routes run side by side. `c` is declared earlier and so
        // outlives the stream that refers to its bytes.
        BufferedStream stream(c->in, c->fd, c->address, c->port, c->localPort);
        bool connectionClosed = false;
        // A route that gives up (a provider that fails) leaves the connection without an answer.
        if (routes_.process_request(stream, true, connectionClosed, nullptr)) sendAll(c->fd, stream.out());
        ::shutdown(c->fd, SHUT_WR);
        ::close(c->fd);
        release(c->address);
    }
}

}  // namespace zb::server
