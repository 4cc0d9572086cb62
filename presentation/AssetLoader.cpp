#include "presentation/AssetLoader.h"

#include "platform/runtime/Log.h"
#include "services/LogError.h"

namespace korvath {

std::optional<DataBundle> AssetLoader::Fetch(const std::string& url, int version, const std::string& expectedSha256) {
  BundleCache::Result result = BundleCache::Current()->Fetch(url, version, expectedSha256);
  if (!result.bundle) {
    LogError::Log("WWW download error:" + result.error, false);
    return std::nullopt;
  }
  Log::Debug("bundle " + result.bundle->name + (result.fromCache ? " from the cache" : " fetched"));
  return result.bundle;
}

}  // namespace korvath
