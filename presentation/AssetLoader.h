#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/BundleCache.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

// A text asset out of a data bundle: the bundle's name and its text.
struct TextAsset {
  std::string name;
  std::string text;
};

// Loads one data asset from a versioned bundle (a local path, file://, http:// or https:// address)
// through the host's bundle cache and hands it to a callback. The bundle must have the expected
// SHA-256; bundles hold data only. The fetch runs off the main thread while the host looks each frame.
// Nothing in the game calls it yet.
class AssetLoader {
 public:
  static constexpr int ASSET_VERSION = 7;  // raising it fetches every bundle again

  // Starts the load as timed steps of host, which bounds its life.
  template <typename T>
  static void Load(Component& host, const std::string& url, const std::string& expectedSha256,
                   std::function<void(std::optional<T>)> onLoadComplete) {
    DownloadAssetBundle<T>(host, url, ASSET_VERSION, expectedSha256, std::move(onLoadComplete));
  }

  template <typename T>
  static void DownloadAssetBundle(Component& host, const std::string& url, int version, const std::string& expectedSha256,
                                  std::function<void(std::optional<T>)> onLoadComplete) {
    Step<T>(Ref<Component>(&host), url, version, expectedSha256, std::move(onLoadComplete));
  }

 private:
  // One fetch on its own thread; done once its result is there.
  struct Fetching {
    std::atomic<bool> done = false;
    BundleCache::Result result;
  };
  static std::shared_ptr<Fetching> StartFetch(const BundleCache& cache, const std::string& url, int version,
                                              const std::string& expectedSha256);
  // The fetched bundle, or none after logging why ("WWW download error:").
  static std::optional<DataBundle> Taken(Fetching& fetching);
  static std::optional<TextAsset> AssetOf(const DataBundle& bundle, const TextAsset*) {
    return TextAsset{bundle.name, bundle.bytes};
  }

  template <typename T>
  static void Step(Ref<Component> host, std::string url, int version, std::string sha256,
                   std::function<void(std::optional<T>)> onLoadComplete) {
    if (!host) return;
    if (!BundleCache::Current() || !BundleCache::Current()->ready()) {  // look again next frame
      host->NextFrame([host, url, version, sha256, onLoadComplete] { Step<T>(host, url, version, sha256, onLoadComplete); });
      return;
    }
    Wait<T>(host, StartFetch(*BundleCache::Current(), url, version, sha256), std::move(onLoadComplete));
  }

  template <typename T>
  static void Wait(Ref<Component> host, std::shared_ptr<Fetching> fetching, std::function<void(std::optional<T>)> onLoadComplete) {
    if (!host) return;
    if (!fetching->done) {
      host->NextFrame([host, fetching, onLoadComplete] { Wait<T>(host, fetching, onLoadComplete); });
      return;
    }
    std::optional<DataBundle> bundle = Taken(*fetching);
    if (!bundle) return;
    std::optional<T> asset = AssetOf(*bundle, static_cast<const T*>(nullptr));
    if (onLoadComplete) onLoadComplete(std::move(asset));
  }
};

}  // namespace korvath
