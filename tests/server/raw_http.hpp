// HTTP spoken by hand over a socket, for tests of what the backend does with requests no proper
// client sends (endless chunks, no length, a head that never ends) and of calls from other
// loopback addresses (127.0.0.2, ...), which the backend counts apart.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace zb::test {

// A connection from `from` to 127.0.0.1:`port`; -1 when it cannot be made.
inline int connectFrom(int port, const std::string& from = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct RawReply {
    int status = 0;  // 0: no reply
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// The reply in `bytes` once it is whole (a Content-Length reply, or everything up to the close).
inline bool parseReply(const std::string& bytes, bool closed, RawReply& out) {
    const std::size_t head = bytes.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    RawReply r;
    r.status = std::atoi(bytes.c_str() + bytes.find(' ') + 1);
    for (std::size_t at = bytes.find("\r\n") + 2; at < head;) {
        const std::size_t eol = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, eol - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            r.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        at = eol + 2;
    }
    if (r.status == 100) return parseReply(bytes.substr(head + 4), closed, out);
    auto length = r.headers.find("content-length");
    if (length != r.headers.end()) {
        const std::size_t n = std::stoul(length->second);
        if (bytes.size() < head + 4 + n) return false;
        r.body = bytes.substr(head + 4, n);
    } else {
        if (!closed) return false;
        r.body = bytes.substr(head + 4);
    }
    out = std::move(r);
    return true;
}

// Sends `request`, then as much of `more()` as the server takes (it answers an empty text when
// there is nothing more), while reading the reply; stops at the reply or after `limit`.
inline RawReply rawExchange(int fd, const std::string& request, const std::function<std::string()>& more = {},
                         std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    RawReply reply;
    if (fd < 0) return reply;
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string out = request, in;
    bool closed = false, sending = true;
    while (std::chrono::steady_clock::now() < until) {
        if (out.empty() && sending && more) out = more();
        if (out.empty()) sending = false;
        pollfd p{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (p.revents & POLLIN) {
            char buf[64 * 1024];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) closed = true;
            else in.append(buf, static_cast<std::size_t>(n));
            if (parseReply(in, closed, reply) || closed) break;
        }
        if (sending && (p.revents & POLLOUT)) {
            const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) sending = false;  // the server stopped taking it
            else out.erase(0, static_cast<std::size_t>(n));
        }
        if (p.revents & (POLLERR | POLLHUP)) sending = false;
    }
    return reply;
}

// A call of the service from `from`: one connection, closed after the reply.
inline RawReply apiCall(int port, const std::string& path, const nlohmann::json& body, const std::string& from = "127.0.0.1",
                        const std::string& ticket = "") {
    const std::string text = body.dump();
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) request += "X-Authorization: " + ticket + "\r\n";
    request += "Content-Length: " + std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
    const int fd = connectFrom(port, from);
    RawReply r = rawExchange(fd, request);
    if (fd >= 0) ::close(fd);
    return r;
}

}  // namespace zb::test
