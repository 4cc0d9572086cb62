#include <gtest/gtest.h>

#include <string>

#include "platform/sprites/SpriteRegistry.h"
#include "scene/MatchSprites.h"

namespace korvath {
namespace {

// The icons the ability kinds show on cards and fly across the board, at the widths they are
// drawn: yield icons large, markers as card stats, flights at the flying size.
TEST(MatchSpritesTest, TheAbilityIconsResolveAtTheirSizes) {
  SpriteRegistry registry;
  MatchSprites::Declare(registry, {});
  const std::pair<const char*, int> icons[] = {
      {"INCOMESm", 60},  {"resourceFrameSm", 60}, {"rI", 60},           {"rT", 60},    {"shield", 40},
      {"damageMagnet", 40}, {"abilityBonus", 40}, {"shield", 30},       {"INCOME", 40}, {"GOLD", 40},
      {"ATTACK", 40},    {"I", 40},               {"G", 40},            {"W", 40},     {"Q", 40},
  };
  for (auto [key, width] : icons)
    EXPECT_NE(registry.Find(key, width).source, SpriteSource::NotFound) << key << " at " << width;
}

}  // namespace
}  // namespace korvath
