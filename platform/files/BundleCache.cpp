/*
 * Gets a bundle's bytes from the cache folder, the network or a local file, and hands them out
 * only when their SHA-256 matches the expected one. Fetch sorts the address by its prefix, tries
 * the cached copy, and goes to the source on a miss. Both paths check the hash before they fill
 * the result, and new bytes are written to the cache after that check. Each failure returns early
 * with its reason in the error text.
 */
#include "platform/files/BundleCache.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/files/FileStore.h"
#include "platform/files/Sha256.h"
#include "platform/network/HttpExchange.h"

namespace korvath {

namespace {

// Not owned: whoever sets it must keep the cache alive until another pointer, or null, replaces
// it.
BundleCache* current = nullptr;

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

constexpr double kDownloadSeconds = 30;
// 64 * 2^20 = 67,108,864 bytes.
constexpr size_t kBundleLimit = 64 << 20;

// "HOST", "PORT" (80, or 443 for https, when none is given) and "/PATH" of "http[s]://HOST[:PORT]/PATH".
bool SplitWebAddress(const std::string& url, bool tls, std::string& host, std::string& port, std::string& target) {
  // For "host:8443/data.bin" the slash is at 9, so the target is "/data.bin" and the authority
  // "host:8443", which splits at the colon into "host" and "8443".
  std::string rest = url.substr(std::strlen(tls ? "https://" : "http://"));
  size_t slash = rest.find('/');
  if (slash == std::string::npos || slash == 0) return false;
  target = rest.substr(slash);
  std::string authority = rest.substr(0, slash);
  size_t colon = authority.rfind(':');
  // Without a colon the position is npos, and substr then takes the whole authority as the host.
  host = authority.substr(0, colon);
  port = colon == std::string::npos ? (tls ? "443" : "80") : authority.substr(colon + 1);
  // A target of just "/" is refused, since it names no file.
  return !host.empty() && !port.empty() && port.find_first_not_of("0123456789") == std::string::npos &&
         target.size() > 1;
}

}  // namespace

BundleCache* BundleCache::Current() { return current; }
void BundleCache::SetCurrent(BundleCache* cache) { current = cache; }

BundleCache::Result BundleCache::Fetch(const std::string& url, int version, const std::string& expectedSha256) const {
  Result result;
  const bool tls = StartsWith(url, "https://");
  const bool web = tls || StartsWith(url, "http://");
  std::string host, port, target;
  if (web && !SplitWebAddress(url, tls, host, port, target)) {
    result.error = std::string("not an address ") + (tls ? "https" : "http") + "://HOST[:PORT]/PATH: " + url;
    return result;
  }
  std::filesystem::path source = web                       ? std::filesystem::path(target)
                                 : StartsWith(url, "file://") ? std::filesystem::path(url.substr(7))
                                                           : std::filesystem::path(url);
  std::string name = source.filename().string();
  // One cache file per address and version; the address's own hash names it.
  const FileStore store(folder_);
  // 32 hex digits and the version, such as "-v3" at the end: a plain file name that FileStore
  // accepts whatever characters the address holds.
  const std::string cached = Sha256::Hex(url).substr(0, 32) + "-v" + std::to_string(version);
  // The stored bytes are hashed again on each fetch, so a damaged copy counts as a miss and is
  // replaced below.
  if (std::optional<std::string> bytes = store.Read(cached); bytes && Sha256::Hex(*bytes) == expectedSha256) {
    result.bundle = DataBundle{name, std::move(*bytes)};
    result.fromCache = true;
    return result;
  }
  std::optional<std::string> bytes;
  if (web) {
    HttpResult answer = tls ? HttpsGet(host, port, target, kDownloadSeconds, kBundleLimit, trustedCaFile_)
                            : HttpGet(host, port, target, kDownloadSeconds, kBundleLimit);
    if (!answer.reached || answer.status != 200) {
      result.error = "cannot download " + url + ": " +
                     (answer.reached ? "status " + std::to_string(answer.status) : answer.failure);
      return result;
    }
    bytes = std::move(answer.body);
  } else if (bytes = ReadAll(source); !bytes) {
    result.error = "cannot read " + source.string();
    return result;
  }
  if (std::string actual = Sha256::Hex(*bytes); actual != expectedSha256) {
    result.error = "the bundle " + url + " has SHA-256 " + actual + ", not the expected " + expectedSha256;
    return result;
  }
  store.Write(cached, *bytes);  // a cache that cannot be written only costs a read next time
  result.bundle = DataBundle{name, std::move(*bytes)};
  return result;
}

}  // namespace korvath
