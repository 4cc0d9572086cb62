#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/files/BundleCache.h"
#include "platform/files/Sha256.h"
#include "presentation/AssetLoader.h"
#include "tests/platform/TempFolder.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoaderTest() : cache(folder.path() / "cache") {
    BundleCache::SetCurrent(&cache);
    bundle = folder.path() / "tracks.txt";
    std::ofstream(bundle, std::ios::binary) << text;
  }
  ~AssetLoaderTest() override { BundleCache::SetCurrent(nullptr); }

  std::optional<TextAsset> LoadNow(const std::string& url, const std::string& sha) {
    std::optional<TextAsset> got;
    bool called = false;
    AssetLoader::Load<TextAsset>(*host, url, sha, [&](std::optional<TextAsset> asset) {
      called = true;
      got = std::move(asset);
    });
    scene.host.RunFrame();
    if (!called) return std::nullopt;
    return got;
  }

  PresentationScene scene;
  Component* host = scene.rt.CreateObject("Loader")->AddComponent<Component>();
  TempFolder folder;
  BundleCache cache;
  std::filesystem::path bundle;
  const std::string text = "korvathMarch,korvathEmbers\n";
};

TEST_F(AssetLoaderTest, ABundleIsCheckedFetchedOnceAndThenServedFromTheCache) {
  std::string sha = Sha256::Hex(text);
  std::optional<TextAsset> asset = LoadNow("file://" + bundle.string(), sha);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, text);
  EXPECT_EQ(asset->name, "tracks.txt");
  EXPECT_TRUE(scene.Logged("tracks.txt fetched"));

  std::filesystem::remove(bundle);  // the same address and version come from the cache now
  asset = LoadNow("file://" + bundle.string(), sha);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, text);
  EXPECT_TRUE(scene.Logged("tracks.txt from the cache"));
}

TEST_F(AssetLoaderTest, AWrongHashAMissingFileAndHttpAreRefusedWithoutACallback) {
  EXPECT_FALSE(LoadNow(bundle.string(), Sha256::Hex("something else")));
  EXPECT_TRUE(scene.Logged("WWW download error:the bundle"));
  EXPECT_FALSE(LoadNow((folder.path() / "missing").string(), Sha256::Hex(text)));
  EXPECT_TRUE(scene.Logged("WWW download error:cannot read"));
  EXPECT_FALSE(LoadNow("https://example.invalid/tracks", Sha256::Hex(text)));
  EXPECT_TRUE(scene.Logged("WWW download error:downloads over http(s) are not available"));
  // A refused bundle is not kept: the right file afterwards is fetched, not served from the cache.
  EXPECT_TRUE(LoadNow(bundle.string(), Sha256::Hex(text)));
}

TEST_F(AssetLoaderTest, WithoutACacheTheLoadWaits) {
  BundleCache::SetCurrent(nullptr);
  bool called = false;
  AssetLoader::Load<TextAsset>(*host, bundle.string(), Sha256::Hex(text), [&](std::optional<TextAsset>) { called = true; });
  scene.host.RunFrames(3);
  EXPECT_FALSE(called);
  BundleCache::SetCurrent(&cache);
  scene.host.RunFrames(2);
  EXPECT_TRUE(called);
}

}  // namespace
