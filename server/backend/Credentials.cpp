/*
 * Turns passwords and session tokens into storable forms with libsodium. A password gets a slow,
 * salted hash, so the same password hashes differently each time and must be checked with
 * VerifyPassword. A token is already 32 random bytes, so a fast digest without a salt will do, and
 * equal tokens give equal digests to compare.
 */
#include "server/backend/Credentials.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace korvath::server::credentials {

namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
  // One byte more than the digits, for the zero sodium_bin2hex writes at the end; pop_back drops
  // it.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

void Init() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::string HashPassword(const std::string& password) {
  char hash[crypto_pwhash_STRBYTES];
  // Interactive limits: about 64 MiB and a few tens of milliseconds per login.
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory hashing a password");
  return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TokenHash(const std::string& token) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return Hex(digest, sizeof digest);
}

}  // namespace korvath::server::credentials
