#pragma once

#include <optional>
#include <string>

namespace korvath::server {

// Passwords and session tokens. Passwords are kept only as argon2id hashes; a session token is
// handed to the client once and kept only as its hash, so the database never holds a usable one.
namespace credentials {

// Must run once before the other functions (initialises libsodium).
void Init();
std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);
// A new random token: 32 bytes as hex.
std::string NewToken();
// The stored form of a token (BLAKE2b as hex).
std::string TokenHash(const std::string& token);

}  // namespace credentials

}  // namespace korvath::server
