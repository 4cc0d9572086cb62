#include "platform/files/BundleCache.h"

#include <fstream>
#include <sstream>

#include "platform/files/FileStore.h"
#include "platform/files/Sha256.h"

namespace korvath {

namespace {

BundleCache* current = nullptr;

std::optional<std::string> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

BundleCache* BundleCache::Current() { return current; }
void BundleCache::SetCurrent(BundleCache* cache) { current = cache; }

BundleCache::Result BundleCache::Fetch(const std::string& url, int version, const std::string& expectedSha256) const {
  Result result;
  if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
    result.error = "downloads over http(s) are not available in this build: " + url;
    return result;
  }
  std::filesystem::path source = StartsWith(url, "file://") ? std::filesystem::path(url.substr(7)) : std::filesystem::path(url);
  std::string name = source.filename().string();
  // One cache file per address and version; the address's own hash names it.
  const FileStore store(folder_);
  const std::string cached = Sha256::Hex(url).substr(0, 32) + "-v" + std::to_string(version);
  if (std::optional<std::string> bytes = store.Read(cached); bytes && Sha256::Hex(*bytes) == expectedSha256) {
    result.bundle = DataBundle{name, std::move(*bytes)};
    result.fromCache = true;
    return result;
  }
  std::optional<std::string> bytes = ReadAll(source);
  if (!bytes) {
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
