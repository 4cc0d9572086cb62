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
// then read from the cache folder. Addresses are local paths, file:// or http:// addresses; the
// bytes must have the SHA-256 the caller expects, or the bundle is refused and not kept. https
// addresses are refused: this build has no TLS. A fetch blocks: downloads run off the main thread.
class BundleCache {
 public:
  struct Result {
    std::optional<DataBundle> bundle;
    std::string error;     // why there is no bundle
    bool fromCache = false;
  };

  explicit BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool ready() const { return !folder_.empty(); }
  Result Fetch(const std::string& url, int version, const std::string& expectedSha256) const;

  static BundleCache* Current();  // the host's cache, or none
  static void SetCurrent(BundleCache* cache);

 private:
  std::filesystem::path folder_;
};

}  // namespace korvath
