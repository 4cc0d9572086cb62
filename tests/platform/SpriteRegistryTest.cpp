/*
 * Looks up sprites by key and width against a temporary folder of empty files and checks which
 * source answers: a bitmap, a drawn picture or nothing. Find is the strict lookup and refuses odd
 * widths and undeclared keys without a file, while Get rounds the width and draws unknown keys. A
 * file wins over a declared look.
 */
#include <gtest/gtest.h>

#include "platform/sprites/SpriteRegistry.h"
#include "tests/platform/TempFolder.h"

using namespace korvath;

namespace {

class SpriteRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three names must not become sprites: 45 is no multiple of ten, the text file is no PNG and
    // _20.png has no key before the underscore.
    for (const char* name : {"GOLD_40.png", "GOLD_80.png", "frame.png", "bad_45.png", "notes.txt", "_20.png"})
      folder.Touch(name);
    registry = SpriteRegistry(folder.path());
    registry.Declare("rI");
  }
  TempFolder folder;
  SpriteRegistry registry;
};

TEST_F(SpriteRegistryTest, StrictLookupFindsFilesThenProceduralThenNotFound) {
  struct Case {
    const char* key;
    int width;
    SpriteSource source;
    const char* file;  // expected file name for File sprites
  };
  const Case cases[] = {
      {"GOLD", 40, SpriteSource::File, "GOLD_40.png"},
      {"GOLD", 80, SpriteSource::File, "GOLD_80.png"},
      {"GOLD", 50, SpriteSource::File, "GOLD_40.png"},  // nearest bitmap
      {"GOLD", 60, SpriteSource::File, "GOLD_80.png"},  // a tie takes the larger
      {"GOLD", 200, SpriteSource::File, "GOLD_80.png"},
      {"frame", 30, SpriteSource::File, "frame.png"},   // one file for every width
      {"rI", 30, SpriteSource::Procedural, ""},         // declared, no file
      {"GOLD", 45, SpriteSource::NotFound, ""},         // not a multiple of 10
      {"GOLD", 0, SpriteSource::NotFound, ""},
      {"GOLD", -40, SpriteSource::NotFound, ""},
      {"", 40, SpriteSource::NotFound, ""},
      {"unknown", 40, SpriteSource::NotFound, ""},
      {"bad", 40, SpriteSource::NotFound, ""},          // bad_45.png is skipped
      {"notes", 40, SpriteSource::NotFound, ""},        // only PNG files count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.width));
    Sprite sprite = registry.Find(c.key, c.width);
    EXPECT_EQ(sprite.source, c.source);
    // The sprite carries the width that was asked for, not the bitmap's: GOLD at 50 answers 50
    // with GOLD_40.png.
    EXPECT_EQ(sprite.key, c.key);
    EXPECT_EQ(sprite.width, c.width);
    EXPECT_EQ(sprite.path.filename().string(), c.file);
    EXPECT_EQ(sprite.found(), c.source != SpriteSource::NotFound);
  }
}

TEST_F(SpriteRegistryTest, LenientLookupRoundsWidthsAndDrawsUnknownKeys) {
  EXPECT_EQ(registry.Get("GOLD", 44).width, 40);
  EXPECT_EQ(registry.Get("GOLD", 44).path.filename(), "GOLD_40.png");
  // 45 lies halfway and goes up to 50, and widths below ten are raised to 10.
  EXPECT_EQ(registry.Get("GOLD", 45).width, 50);
  EXPECT_EQ(registry.Get("x", 3).width, 10);
  EXPECT_EQ(registry.Get("x", -20).width, 10);
  Sprite drawn = registry.Get("unknown", 40);
  EXPECT_EQ(drawn.source, SpriteSource::Procedural);
  EXPECT_EQ(registry.Get("", 40).source, SpriteSource::NotFound);
}

TEST_F(SpriteRegistryTest, ProceduralPicturesAreStablePerKey) {
  // The letter is the first capital in the key, or its first letter made a capital when it has
  // none, as in ziana.
  EXPECT_EQ(registry.Get("rI", 30).letter, 'I');
  EXPECT_EQ(registry.Get("phaseAny", 30).letter, 'A');
  EXPECT_EQ(registry.Get("ziana", 30).letter, 'Z');
  // A fresh registry, without the declaration and at another width, gives the same colour, so it
  // hangs on the key.
  EXPECT_EQ(registry.Get("rI", 30).color, SpriteRegistry().Get("rI", 90).color);
  EXPECT_NE(registry.Get("rI", 30).color, registry.Get("rS", 30).color);
}

TEST_F(SpriteRegistryTest, AChosenLookReplacesTheDerivedOneButNeverAFile) {
  registry.Declare("rS", 'S', Color(0.5f, 0.5f, 0.5f));
  registry.Declare("GOLD", ' ', Color(1, 0.8f, 0.2f));
  Sprite stone = registry.Find("rS", 40);
  EXPECT_EQ(stone.source, SpriteSource::Procedural);
  EXPECT_EQ(stone.letter, 'S');
  EXPECT_EQ(stone.color, Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(registry.Find("GOLD", 40).source, SpriteSource::File);
}

TEST(SpriteRegistryFolder, MissingFolderMeansNoFiles) {
  SpriteRegistry registry("/nonexistent/korvath/sprites");
  EXPECT_EQ(registry.Find("GOLD", 40).source, SpriteSource::NotFound);
  EXPECT_EQ(registry.Get("GOLD", 40).source, SpriteSource::Procedural);
}

}  // namespace
