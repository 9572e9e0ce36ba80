// The backend answers browsers' cross-origin calls from its configured origins only.
#include <gtest/gtest.h>
#include <httplib.h>

#include "backend.hpp"

namespace zb::server {
namespace {

constexpr const char* kPage = "http://localhost:8080";

TEST(CrossOrigin, OnlyAConfiguredOriginMayCallFromAPage) {
    BackendConfig config;
    config.allowedOrigins = {kPage};
    Backend backend(config, ":memory:");
    ASSERT_GT(backend.start(), 0);
    Backend closed({}, ":memory:");  // no origin configured
    ASSERT_GT(closed.start(), 0);

    struct Case {
        Backend* backend;
        const char* method;
        const char* origin;
        int status;
        const char* allowOrigin;  // the permission the reply carries; "" for none
    };
    const Case cases[] = {
        {&backend, "OPTIONS", kPage, 204, kPage},
        {&backend, "POST", kPage, 200, kPage},
        // Another origin, one that differs only in its port, and the configured one on a
        // backend that has none: no permission at all.
        {&backend, "OPTIONS", "http://elsewhere.example", 403, ""},
        {&backend, "OPTIONS", "http://localhost:8081", 403, ""},
        {&backend, "POST", "http://elsewhere.example", 200, ""},
        {&closed, "OPTIONS", kPage, 404, ""},
        {&closed, "POST", kPage, 200, ""},
        // A program that is no browser sends no Origin and is answered as ever.
        {&backend, "POST", "", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " from '" + c.origin + "'");
        httplib::Client client(c.backend->url());
        httplib::Headers headers;
        if (*c.origin) headers.emplace("Origin", c.origin);
        const std::string call = "/Client/LoginWithCustomID";
        const bool preflight = std::string(c.method) == "OPTIONS";
        if (preflight) {
            headers.emplace("Access-Control-Request-Method", "POST");
            headers.emplace("Access-Control-Request-Headers", "content-type, x-authorization");
        }
        httplib::Result r = preflight ? client.Options(call, headers)
                                      : client.Post(call, headers,
                                                    R"({"TitleId":"ZOLB","CustomId":"page","CreateAccount":true})",
                                                    "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.allowOrigin);
        if (c.status == 204) {
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Methods"), "GET, POST");
            // The developer secret key is never let through from a page.
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Headers"), "Content-Type, X-Authorization");
        }
    }
}

}  // namespace
}  // namespace zb::server
