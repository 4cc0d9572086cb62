/*
 * Tests how sprite keys become images, together with the key and colour tables and the pop
 * animation. A lookup takes a key, the image's width and a scale factor, and ends either with the
 * key on the image or with the not-found sprite, often with a logged error. Log lines are captured
 * so the tests can check the reason for a miss as well as the miss. The fixture registers just one
 * key, which makes other keys reliable misses until a test declares them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AnimationManager.h"
#include "platform/host/HeadlessHost.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Image.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/SpriteReferences.h"

using namespace korvath;

namespace {

class SpriteReferencesTest : public ::testing::Test {
 protected:
  // The host comes first because rt refers to its runtime, and it is destroyed last.
  HeadlessHost host;
  Runtime& rt = host.runtime();
  SpriteRegistry registry;
  SpriteReferences* references = nullptr;
  std::vector<std::string> lines;
  int logId = 0;

  void SetUp() override {
    registry.Declare("GOLD");
    SceneObject* managers = rt.CreateObject("Managers");
    references = managers->AddComponent<SpriteReferences>();
    references->registry = &registry;
    // The lookups do not use this manager; the pop test needs it for its root action and for the
    // frames that drive it.
    managers->AddComponent<AnimationManager>();
    logId = Log::AddCallback([this](LogLevel, const std::string& message, const std::string&) { lines.push_back(message); });
  }
  // The callback keeps a pointer to this fixture, so it must be removed before lines is destroyed.
  void TearDown() override { Log::RemoveCallback(logId); }

  // Makes a new square image for each call. The width is what the lookup reads.
  Image* ImageOfWidth(float width) {
    SceneObject* object = rt.CreateObject("Icon");
    object->SetSize({width, width});
    return object->AddComponent<Image>();
  }
  // An empty result means that nothing was logged, so a failed comparison can still print it.
  std::string LastLine() const { return lines.empty() ? "" : lines.back(); }
};

TEST_F(SpriteReferencesTest, LookupsByKeyAndScaledWidth) {
  struct Case {
    const char* key;
    float width;
    float scale;
    bool found;
    const char* message;  // part of the error line, or "" for none
  };
  // The width is floored and must be a multiple of 10 before scaling, so 45 fails even at scale 2,
  // where it would give 90. The scaled width must then be whole: 30 x 1.25 = 37.5 is refused, 20 x
  // 1.5 = 30 is found, and 30 x 1.5 = 45 is whole but has no sprite. "defaultStatFrame" is missing
  // too, yet logs nothing.
  const Case cases[] = {
      {"GOLD", 40, 1, true, ""},
      {"GOLD", 40.7f, 1, true, ""},  // the width is floored
      {"GOLD", 20, 1.5f, true, ""},
      {"GOLD", 45, 1, false, "sprite reference GOLD at rect width 45 not multiple of 10"},
      {"GOLD", 45, 2, false, "at rect width 45 not multiple of 10"},
      {"GOLD", 30, 1.25f, false, "sprite reference GOLD at width 37.5 not round number"},
      {"GOLD", 30, 1.5f, false, "sprite reference GOLD at width 45 not found"},
      {"MISSING", 40, 1, false, "sprite reference MISSING at width 40 not found"},
      {"GOLD", 0, 1, false, "sprite reference GOLD at width 0 not found"},
      {"", 40, 1, false, "sprite reference  at width 40 not found"},
      {"defaultStatFrame", 40, 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.width) + " x" + std::to_string(c.scale));
    // Cleared for each case, so a line from an earlier case cannot satisfy or spoil this one.
    lines.clear();
    references->scaleFactor = c.scale;
    Image* image = ImageOfWidth(c.width);
    SpriteReferences::SetSprite(c.key, *image);
    EXPECT_EQ(image->sprite, c.found ? c.key : references->notFoundSprite);
    // An empty message demands silence, which is stricter than not checking the log.
    if (*c.message)
      EXPECT_NE(LastLine().find(c.message), std::string::npos) << LastLine();
    else
      EXPECT_TRUE(lines.empty()) << LastLine();
  }
}

// Found keys are remembered between sets: the memory must follow a change of registry, a key
// declared after a miss, and keys that share a memory slot.
TEST_F(SpriteReferencesTest, RememberedKeysFollowTheRegistry) {
  Image* image = ImageOfWidth(40);
  // True when the image ends up with the key itself. After a miss it holds the not-found sprite,
  // so the shared image cannot keep an older success.
  auto shows = [&](const char* key) {
    SpriteReferences::SetSprite(key, *image);
    return image->sprite == key;
  };
  // "GOLD", "GXLD" and "GZZD" fall in the same slot.
  registry.Declare("GXLD");
  // Each key pushes the other out of the shared slot, so the third and fourth lookups must find
  // their key afresh.
  for (const char* key : {"GOLD", "GXLD", "GOLD", "GXLD"}) EXPECT_TRUE(shows(key)) << key;
  // Never declared at this point: a slot filled by "GXLD" must not answer for it.
  EXPECT_FALSE(shows("GZZD"));

  // The miss must not be remembered, or declaring the key afterwards would have no effect.
  EXPECT_FALSE(shows("LATE"));
  registry.Declare("LATE");
  EXPECT_TRUE(shows("LATE"));

  // This registry lives just until the end of the test, so references must not be left pointing to
  // it. The switch back further down takes care of that.
  SpriteRegistry other;
  other.Declare("GZZD");
  references->registry = &other;
  EXPECT_FALSE(shows("GXLD"));  // the key last found in the old registry
  EXPECT_EQ(image->sprite, references->notFoundSprite);
  EXPECT_TRUE(shows("GZZD"));
  references->registry = &registry;
  // Found a moment ago in the other registry, so this shows that switching back drops remembered
  // keys as well.
  EXPECT_FALSE(shows("GZZD"));
  EXPECT_TRUE(shows("GOLD"));
}

TEST_F(SpriteReferencesTest, TypeKeys) {
  // The key is not simply the first letter of the type: "Ruins" gives "Q". The background key is
  // the type's key with "BG" added.
  EXPECT_EQ(SpriteReferences::GetSpriteKeyForType("Ruins"), "Q");
  EXPECT_EQ(SpriteReferences::GetSpriteKeyForType("Holy"), "H");
  EXPECT_EQ(SpriteReferences::GetSpriteKeyForTypeBG("Mounted"), "MBG");
  EXPECT_EQ(SpriteReferences::GetSpriteKeyForTypeBG("Ruins"), "QBG");
}

TEST_F(SpriteReferencesTest, PopScalesUpAndBackThenCallsBack) {
  SceneObject* object = rt.CreateObject("Popped");
  bool done = false;
  PendingAction* root = AnimationManager::GetNewRootAction();
  SpriteReferences::Pop(root, object, [&] { done = true; });
  // Starts at the resting scale, so it stays 1 if the object never grows.
  float largest = 1;
  // The limit of 60 frames turns a callback that never comes into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 60 && !done; ++i) {
    host.RunFrame();
    largest = std::max(largest, object->localScale.x);
  }
  EXPECT_TRUE(done);
  // Needs a frame that lands exactly on the peak of 2, not just near it.
  EXPECT_FLOAT_EQ(largest, 2.0f);
  EXPECT_EQ(object->localScale, (Vec2{1, 1}));
  // The finished root action is given one more frame to leave the manager's list.
  host.RunFrame();
  EXPECT_TRUE(AnimationManager::instance->rootPendingActions().empty());
}

TEST(ColorTablesTest, ColourCodesAndTypes) {
  // Colours are stored as fractions of 255. Adding 0.5 before the cut to int rounds them, so
  // 113.9999 reads as 114 and not 113.
  auto rgb = [](Color c) { return std::vector<int>{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), int(c.a * 255 + 0.5f)}; };
  EXPECT_EQ(rgb(ColorEnumHelper::ColorEnumToColor(ColorEnum::Gold)), (std::vector<int>{255, 255, 0, 255}));
  EXPECT_EQ(rgb(ColorEnumHelper::ColorEnumToColor(ColorEnum::ExtraCost)), (std::vector<int>{255, 114, 114, 255}));
  EXPECT_EQ(rgb(ColorEnumHelper::ColorEnumToColor(ColorEnum::Black)), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(ColorEnumHelper::ColorEnumToColor(ColorEnum::Damage), ColorEnumHelper::ColorEnumToColor(ColorEnum::Attack));
  EXPECT_EQ(ColorEnumHelper::ColorEnumToColor(ColorEnum::SecondaryFocus), ColorEnumHelper::ColorEnumToColor(ColorEnum::Focus));
  // White is the fallback for a bare number in place of a named colour, for None, and below for
  // types without a colour of their own.
  EXPECT_EQ(ColorEnumHelper::ColorEnumToColor(static_cast<ColorEnum>(7)), Color::White());
  EXPECT_EQ(ColorEnumHelper::ColorEnumToColor(ColorEnum::None), Color::White());
  EXPECT_EQ(rgb(ColorEnumHelper::TypeToColor("Mounted")), (std::vector<int>{255, 91, 91, 255}));
  EXPECT_EQ(ColorEnumHelper::TypeToColor("Ruins"), Color::White());
  EXPECT_EQ(ColorEnumHelper::TypeToColor("Stone"), Color::White());
}

}  // namespace
