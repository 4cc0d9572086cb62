/*
 * Runs a bundle fetch on a detached thread and turns its outcome into a bundle or a logged error.
 * The thread and the waiting side share ownership of one Fetching, so it outlives whichever
 * finishes first.
 */
#include "presentation/AssetLoader.h"

#include <thread>

#include "engine/LogError.h"
#include "platform/runtime/Log.h"

namespace korvath {

std::shared_ptr<AssetLoader::Fetching> AssetLoader::StartFetch(const BundleCache& cache, const std::string& url,
                                                               int version, const std::string& expectedSha256) {
  auto fetching = std::make_shared<Fetching>();
  // The thread keeps its own copies, so a host gone meanwhile leaves it nothing to touch.
  std::thread([fetching, cache, url, version, expectedSha256] {
    fetching->result = cache.Fetch(url, version, expectedSha256);
    // Set last: done is atomic, so a reader that sees it true also sees the complete result.
    fetching->done = true;
  }).detach();
  return fetching;
}

std::optional<DataBundle> AssetLoader::Taken(Fetching& fetching) {
  BundleCache::Result& result = fetching.result;
  if (!result.bundle) {
    LogError::Log("WWW download error:" + result.error, false);
    return std::nullopt;
  }
  Log::Debug("bundle " + result.bundle->name + (result.fromCache ? " from the cache" : " fetched"));
  // Moves the bundle out, so take each fetch only once.
  return std::move(result.bundle);
}

}  // namespace korvath
