#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvath {

// A data bundle: one file of data (never code), named by its file name.
struct DataBundle {
  std::string name;
  std::string bytes;
};

// Versioned bundles by address: a bundle of the same address and version is fetched once and
// then read from the cache folder. Addresses are local paths, file://, http:// or https://
// addresses; the bytes must have the SHA-256 the caller expects, or the bundle is refused and not
// kept. An https server whose certificate does not verify, against the system's authorities and
// for the address's host, is refused. A fetch blocks: downloads run off the main thread.
class BundleCache {
 public:
  struct Result {
    std::optional<DataBundle> bundle;
    std::string error;     // why there is no bundle
    bool fromCache = false;
  };

  // trustedCaFile is for tests: a PEM file whose authorities alone are trusted instead of the system's.
  explicit BundleCache(std::filesystem::path folder, std::filesystem::path trustedCaFile = {})
      : folder_(std::move(folder)), trustedCaFile_(std::move(trustedCaFile)) {}
  bool ready() const { return !folder_.empty(); }
  Result Fetch(const std::string& url, int version, const std::string& expectedSha256) const;

  static BundleCache* Current();  // the host's cache, or none
  static void SetCurrent(BundleCache* cache);

 private:
  std::filesystem::path folder_;
  std::filesystem::path trustedCaFile_;
};

}  // namespace korvath
