/*
 * Builds the service's errors as ApiError values and wraps errors and results in the JSON envelope
 * of a reply. The functions in errors only return a value, and the caller throws it. Both
 * envelopes carry code and status; a success adds data, a failure the error's name, number and
 * message.
 */
#include "api_error.hpp"

namespace zb::server {

namespace errors {
// The message names the offending member, and details, unless null, reaches the client as
// errorDetails.
ApiError invalidParams(const std::string& message, nlohmann::json details) {
    return {400, "InvalidParams", 1000, message, std::move(details)};
}
ApiError accountNotFound() { return {400, "AccountNotFound", 1001, "User not found"}; }
ApiError invalidTitleId() { return {400, "InvalidTitleId", 1004, "Invalid title id"}; }
ApiError invalidEmailAddress() { return {400, "InvalidEmailAddress", 1005, "Email address is not valid"}; }
ApiError emailAddressNotAvailable() {
    return {400, "EmailAddressNotAvailable", 1006, "Email address already exists."};
}
ApiError invalidUsername() { return {400, "InvalidUsername", 1007, "Username must be 3 to 20 letters or digits"}; }
ApiError invalidPassword() { return {400, "InvalidPassword", 1008, "Password must be 6 to 100 characters"}; }
ApiError usernameNotAvailable() { return {400, "UsernameNotAvailable", 1009, "Username not available"}; }
ApiError accountAlreadyLinked() { return {400, "AccountAlreadyLinked", 1011, "Account already linked"}; }
ApiError invalidFacebookToken() { return {400, "InvalidFacebookToken", 1013, "Invalid Facebook token"}; }
ApiError itemNotFound(const std::string& item) { return {400, "ItemNotFound", 1047, "Item not found: " + item}; }
ApiError wrongPrice() { return {400, "WrongPrice", 1053, "The price does not match the catalogue"}; }
ApiError nameNotAvailable() { return {400, "NameNotAvailable", 1058, "Name not available"}; }
ApiError insufficientFunds() { return {400, "InsufficientFunds", 1059, "Insufficient funds"}; }
// Answers 401, where most refusals here use 400. It serves for a missing or wrong secret key as
// well as for a session problem.
ApiError notAuthenticated() { return {401, "NotAuthenticated", 1074, "This API method requires a valid session"}; }
ApiError apiNotEnabled() {
    return {403, "APINotEnabledForGameClientAccess", 1082, "This API is not enabled for game clients"};
}
ApiError invalidEmailOrPassword() {
    return {400, "InvalidEmailOrPassword", 1142, "Invalid email address or password"};
}
ApiError invalidContentType() { return {400, "InvalidContentType", 1144, "Content-Type must be application/json"}; }
ApiError linkedIdentifierAlreadyClaimed() {
    return {400, "LinkedIdentifierAlreadyClaimed", 1184, "This identifier is linked to another account"};
}
ApiError rateLimited() {
    return {429, "APIClientRequestRateLimitExceeded", 1199, "The client has made too many requests"};
}
ApiError profaneDisplayName() { return {400, "ProfaneDisplayName", 1234, "The display name is not allowed"}; }
// Shares the number 1000 with invalidParams, so a client has to tell the two apart by the name or
// the HTTP status.
ApiError notFound(const std::string& path) { return {404, "NotFound", 1000, "No such call: " + path}; }
}  // namespace errors

// A status without an entry gives "Error", so the result is never null and a new status needs a
// line here to get its own name.
const char* httpStatusName(int http) {
    switch (http) {
        case 200: return "OK";
        case 400: return "BadRequest";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "NotFound";
        case 413: return "PayloadTooLarge";
        case 429: return "TooManyRequests";
        case 500: return "InternalServerError";
        case 503: return "ServiceUnavailable";
        default: return "Error";
    }
}

// The status text is derived from e.http, so the two cannot disagree.
nlohmann::json errorBody(const ApiError& e) {
    nlohmann::json j = {{"code", e.http},
                        {"status", httpStatusName(e.http)},
                        {"error", e.error},
                        {"errorCode", e.errorCode},
                        {"errorMessage", e.message}};
    // Left out altogether when there are no details, rather than sent as null.
    if (!e.details.is_null()) j["errorDetails"] = e.details;
    return j;
}

// The payload is taken by value and moved into the reply, which spares a copy of a large result
// when the caller passes a temporary.
nlohmann::json okBody(nlohmann::json data) {
    return {{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
}

}  // namespace zb::server
