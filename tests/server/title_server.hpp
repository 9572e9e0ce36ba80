// The backend program for a title's settings (a catalogue, a secret key), with calls over HTTP
// as a game or a title's tools make them.
#pragma once

#include <httplib.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server_process.hpp"

namespace zb::test {

class TitleServer {
  public:
    struct Reply {
        int status = 0;  // 0: no answer
        nlohmann::json body;
    };

    explicit TitleServer(const nlohmann::json& settings) : process_(withSettings(settings)) {}

    const std::string& url() const { return process_.url(); }

    Reply call(const std::string& path, const nlohmann::json& body,
               const std::map<std::string, std::string>& headers = {}) const {
        httplib::Client http(process_.url());
        httplib::Headers h(headers.begin(), headers.end());
        Reply reply;
        if (auto r = http.Post(path, h, body.dump(), "application/json")) {
            reply.status = r->status;
            reply.body = nlohmann::json::parse(r->body, nullptr, false);
        }
        return reply;
    }

  private:
    static std::vector<std::string> withSettings(const nlohmann::json& settings) {
        static TempDir dir;  // outlives every server of the test program
        static int n = 0;
        const std::string file = dir.file("settings-" + std::to_string(n++) + ".json");
        std::ofstream(file) << settings.dump();
        return {"--settings", file};
    }
    ServerProcess process_;
};

}  // namespace zb::test
