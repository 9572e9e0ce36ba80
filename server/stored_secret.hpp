// Secrets the backend only ever compares (session tickets, Facebook tokens, approvers' keys) are
// kept as digests, so that whoever reads the database file holds nothing that signs anyone in.
#pragma once

#include <string>
#include <string_view>

namespace zb::server {

class Db;

// The digest kept in place of `secret`: SHA-256 as 64 lower-case hex digits. The secrets are
// long random texts, so a plain digest is as good as a salted one.
std::string storedSecret(std::string_view secret);

// Replaces tickets and tokens that an earlier backend kept in clear by their digests, so that
// they go on working and are no longer readable in the file.
void digestSecretsKeptInClear(Db& db);

}  // namespace zb::server
