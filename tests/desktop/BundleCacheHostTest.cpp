// The desktop host keeps versioned data bundles in the cache folder it is given: the asset loader
// finds the cache ready, a second load of the same address and version comes from it, and the
// cache goes with the host.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopTestSupport.h"
#include "platform/files/BundleCache.h"
#include "platform/files/Sha256.h"
#include "presentation/AssetLoader.h"

namespace korvath {
namespace {

TEST(BundleCacheHostTest, TheHostSetsUpTheCacheTheLoaderUsesAndTakesItAway) {
  test::TempDir folder;
  const std::string text = "korvathMarch,korvathEmbers\n";
  const std::filesystem::path bundle = folder.path() / "tracks.txt";
  std::ofstream(bundle, std::ios::binary) << text;

  DesktopOptions options;
  options.sound = false;
  options.bundleCacheDir = folder.path() / "bundles";
  std::unique_ptr<DesktopHost> host = test::MakeHost(options);
  ASSERT_TRUE(host && host->bundleCache());
  EXPECT_EQ(BundleCache::Current(), host->bundleCache());

  Component* loader = host->runtime().CreateObject("Loader")->AddComponent<Component>();
  std::vector<std::string> loaded;
  auto load = [&] {
    AssetLoader::Load<TextAsset>(*loader, "file://" + bundle.string(), Sha256::Hex(text),
                                 [&](std::optional<TextAsset> asset) { loaded.push_back(asset ? asset->text : "none"); });
    const size_t before = loaded.size();
    for (int frame = 0; frame < 2000 && loaded.size() == before; ++frame) {
      host->RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  load();
  std::filesystem::remove(bundle);  // the second load reads the cache folder
  load();
  EXPECT_EQ(loaded, (std::vector<std::string>{text, text}));
  EXPECT_FALSE(std::filesystem::is_empty(options.bundleCacheDir));

  host.reset();
  EXPECT_EQ(BundleCache::Current(), nullptr);
  options.bundleCacheDir.clear();
  host = test::MakeHost(options);  // without a folder there is no cache: loads wait
  ASSERT_TRUE(host);
  EXPECT_EQ(host->bundleCache(), nullptr);
  EXPECT_EQ(BundleCache::Current(), nullptr);
}

}  // namespace
}  // namespace korvath
