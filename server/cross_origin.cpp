/*
 * Hooks into the server before and after routing. Preflight requests are answered before any route
 * sees them, and other replies get their permission header once the route has run; both hooks
 * share one list of origins.
 */
#include "cross_origin.hpp"

#include <algorithm>
#include <memory>

namespace zb::server {

void allowOrigins(Routes& routes, std::vector<std::string> origins) {
    // The handlers outlive this call, so they share ownership of the list.
    auto allowed = std::make_shared<const std::vector<std::string>>(std::move(origins));
    auto allows = [allowed](const httplib::Request& req) {
        const std::string origin = req.get_header_value("Origin");
        // Whole strings are compared, so another port or a trailing slash does not match.
        return !origin.empty() && std::find(allowed->begin(), allowed->end(), origin) != allowed->end();
    };
    routes.set_pre_routing_handler([allows](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
        if (!allows(req)) {
            res.status = 403;
            return httplib::Server::HandlerResponse::Handled;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        // The session ticket, never the developer secret key: a page cannot keep a secret.
        res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Authorization");
        res.set_header("Access-Control-Max-Age", "600");
        // Keeps caches from serving one origin's reply to another.
        res.set_header("Vary", "Origin");
        return httplib::Server::HandlerResponse::Handled;
    });
    routes.set_post_routing_handler([allows](const httplib::Request& req, httplib::Response& res) {
        // Preflight replies already have these headers, and set_header would add them again.
        if (req.method == "OPTIONS" || !allows(req)) return;
        res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
        res.set_header("Vary", "Origin");
    });
}

}  // namespace zb::server
