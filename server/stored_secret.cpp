/*
 * Hashes secrets for storage and converts rows that still hold them in clear. A value is judged by
 * its form alone, so a converted row is skipped on the next run.
 */
#include "stored_secret.hpp"

#include <openssl/evp.h>

#include <utility>
#include <vector>

#include "password.hpp"
#include "sqlite_db.hpp"

namespace zb::server {

std::string storedSecret(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(secret.data(), secret.size(), digest, &n, EVP_sha256(), nullptr);
    return toHex(digest, n);
}

namespace {

// Table and column are joined into the SQL because names can't be bound; pass only literals.
void digestColumn(Db& db, const char* table, const char* column) {
    const std::string c = column;
    std::vector<std::string> clear;
    {
        auto q = db.prepare("SELECT " + c + " FROM " + table + " WHERE length(" + c + ") <> 64 OR " + c +
                            " GLOB '*[^0-9a-f]*'");
        while (q.step()) clear.push_back(q.text(0));
    }
    // The select is finished before these updates change its table. OR REPLACE drops a row that
    // already holds the same digest under a unique key.
    for (const std::string& v : clear)
        db.prepare("UPDATE OR REPLACE " + std::string(table) + " SET " + c + " = ?2 WHERE " + c + " = ?1")
            .bind(1, v)
            .bind(2, storedSecret(v))
            .run();
}

}  // namespace

void digestSecretsKeptInClear(Db& db) {
    Transaction tx(db);
    digestColumn(db, "sessions", "ticket");
    digestColumn(db, "facebook_tokens", "token");
    tx.commit();
}

}  // namespace zb::server
