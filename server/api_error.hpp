// Errors in the service's own format: thrown by a call's handler, written as the reply.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zb::server {

struct ApiError {
    int http;
    std::string error;  // "AccountNotFound"
    int errorCode;      // 1001
    std::string message;
    nlohmann::json details = nullptr;  // {"Password": ["..."]}
};

// The error codes the game meets, with the HTTP status each comes with.
namespace errors {
ApiError invalidParams(const std::string& message, nlohmann::json details = nullptr);
ApiError accountNotFound();
ApiError invalidTitleId();
ApiError invalidEmailAddress();
ApiError emailAddressNotAvailable();
ApiError invalidUsername();
ApiError invalidPassword();
ApiError usernameNotAvailable();
ApiError accountAlreadyLinked();
ApiError invalidFacebookToken();
ApiError itemNotFound(const std::string& item);
ApiError wrongPrice();
ApiError nameNotAvailable();
ApiError insufficientFunds();
ApiError notAuthenticated();
ApiError apiNotEnabled();
ApiError invalidEmailOrPassword();
ApiError invalidContentType();
ApiError linkedIdentifierAlreadyClaimed();
ApiError rateLimited();
ApiError profaneDisplayName();
ApiError notFound(const std::string& path);
}  // namespace errors

const char* httpStatusName(int http);
nlohmann::json errorBody(const ApiError& e);
nlohmann::json okBody(nlohmann::json data);

}  // namespace zb::server
