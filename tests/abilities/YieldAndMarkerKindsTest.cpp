// The generator, the two buff kinds and the marker kinds on a small board.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "abilities/Generator.h"
#include "abilities/GiveShield.h"
#include "cards/ResourcePool.h"
#include "platform/ui/Text.h"
#include "tests/abilities/AbilityScene.h"

namespace korvath {
namespace {

using testing::AbilityLine;
using testing::AbilityScene;

// Each test places cards on the scene, hangs abilities on them from an AbilityLine, fires triggers
// by hand and reads the cards and pools afterwards. Nothing moves on its own between two Fire
// calls, so a state read before the first one comes from creating the ability alone.
class YieldAndMarkerKindsTest : public ::testing::Test {
 protected:
  // Both players need a pool before any Generator fires, because the tests read its yield back
  // through player->resourcePool.
  YieldAndMarkerKindsTest() {
    for (Player* player : {scene.top, scene.bottom})
      player->resourcePool = player->gameObject().CreateChild("Resources")->AddComponent<ResourcePool>();
  }

  // The trigger is fixed to Always, so the tests can make a generator look at its condition again
  // by firing whichever trigger comes next. The cast gives null if the keyword builds another
  // type, and callers use the result unchecked.
  Generator* MakeGenerator(Card* card, const std::string& value, const std::string& condition = "",
                           const std::string& target = "type=Self") {
    return dynamic_cast<Generator*>(scene.Create(card, AbilityLine("Generator", "Always", condition, target, value, "")));
  }

  // A stat's override text wins over its sprite key, and an empty text counts as none. That is how
  // an undrawn resource reads as "?" and a drawn one as its sprite key.
  static std::vector<std::string> IconKeys(const Card& card) {
    std::vector<std::string> keys;
    for (const Ref<Stat>& stat : card.specialStats) {
      std::string shown = stat->overrideText().value_or("");
      keys.push_back(shown.empty() ? stat->spriteKey : shown);
    }
    return keys;
  }

  ResourcePool& Pool(Player* player) { return *player->resourcePool; }

  AbilityScene scene;
};

// ---- Generator ----

TEST_F(YieldAndMarkerKindsTest, AGeneratorShowsItsYieldOnTheCardFromTheStart) {
  // No trigger is fired here, so icons and layout must be in place once the ability is created.
  // For example "i2,Iron,Gems" shows the income icon first and then one icon per resource, while
  // "i0,Wood" shows the resource alone.
  struct Case {
    std::string value;
    std::string special;
    std::vector<std::string> icons;  // sprite keys, or the text shown instead
  } cases[] = {
      {"i2,Iron,Gems", "", {"INCOMESm", "rI", "rG"}},
      {"i0,Wood", "", {"rW"}},
      {"i-1,Stone", "Pays", {"rS"}},  // only a positive income is shown
      {"Horses,randomResource", "Rich", {"rH", "?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Card* card = scene.PlaceCard(scene.top, "poet");
    card->shortSpecial = c.special;
    MakeGenerator(card, c.value);
    EXPECT_EQ(IconKeys(*card), c.icons);
    for (const Ref<Stat>& stat : card->specialStats) EXPECT_EQ(stat->gameObject().parent(), card->generatorGrid.Get());
    // Beside a text the icons take the left half of the text's room and the text the right half.
    Vec2 grid[4], text[4];
    // Corners 0 and 2 are diagonal opposites, so the mean of their x values is the centre. With a
    // text, the grid's right edge (corner 2) has to meet the text's left edge (corner 0).
    card->generatorGrid->GetWorldCorners(grid);
    card->specialText->gameObject().GetWorldCorners(text);
    float gridCentre = (grid[0].x + grid[2].x) / 2;
    float textCentre = (text[0].x + text[2].x) / 2;
    if (c.special.empty()) {
      EXPECT_NEAR(gridCentre, textCentre, 0.01f);
    } else {
      EXPECT_NEAR(grid[2].x, text[0].x, 0.01f);
      EXPECT_LT(gridCentre, textCentre);
    }
  }
  // A card back in its pool gives its next card the whole area again.
  Card* split = scene.PlaceCard(scene.top, "poet");
  split->shortSpecial = "Rich";
  MakeGenerator(split, "i1,Iron");
  // The split moved the anchors of both parts, and a pooled card keeps its objects. Without a
  // reset to 0..1 the next card drawn from the pool would start with half the room.
  split->Release();
  for (SceneObject* part : {split->generatorGrid.Get(), &split->specialText->gameObject()}) {
    EXPECT_EQ(part->anchorMin.x, 0);
    EXPECT_EQ(part->anchorMax.x, 1);
  }
}

// Twenty-four cards with three draws each give 72 draws, shared evenly between the two seats.
// Before the first fire every icon is "?"; afterwards the generator's own resource list holds the
// drawn names and the icons follow it.
TEST_F(YieldAndMarkerKindsTest, RandomResourcesAreFixedAtTheFirstFireTwoDifferAndNeverLearning) {
  std::vector<Card*> cards;
  std::vector<Generator*> generators;
  for (int i = 0; i < 24; ++i) {
    cards.push_back(scene.PlaceCard(i % 2 ? scene.top : scene.bottom, "poet"));
    generators.push_back(MakeGenerator(cards.back(), "randomResource,randomResource,randomResource"));
    EXPECT_EQ(IconKeys(*cards.back()), (std::vector<std::string>{"?", "?", "?"}));
  }
  scene.Fire(AbilityTrigger::PRE_COMBAT);

  // The last entry of ALL_RESOURCES is cut off, so drawing it fails the lookup below. This relies
  // on Learning staying at the end of that list.
  const std::vector<std::string> drawable(ResourcePool::ALL_RESOURCES.begin(), ResourcePool::ALL_RESOURCES.end() - 1);
  std::set<std::string> seen;
  for (size_t i = 0; i < cards.size(); ++i) {
    const std::vector<std::string>& drawn = generators[i]->value.resources;
    ASSERT_EQ(drawn.size(), 3u);
    // Only the first two draws are held to differ; the third may repeat either of them.
    EXPECT_NE(drawn[0], drawn[1]);
    for (const std::string& resource : drawn) {
      EXPECT_NE(std::find(drawable.begin(), drawable.end(), resource), drawable.end()) << resource;
      seen.insert(resource);
    }
    std::vector<std::string> shown;
    for (const std::string& resource : drawn) shown.push_back(ResourcePool::SpriteKeyFor(resource));
    EXPECT_EQ(IconKeys(*cards[i]), shown);
  }
  EXPECT_GE(seen.size(), 5u);  // drawn, not one fixed choice
  // Each draw must reach a pool exactly once: 3 * 24 = 72 resources over both seats.
  EXPECT_EQ(Pool(scene.top).resources.size() + Pool(scene.bottom).resources.size(), 3 * cards.size());
}

// The footman meets the type=Infantry condition, and its discarded flag switches that condition
// off and on between fires. The pool therefore goes from one resource and income 2 to nothing and
// 0, then back to the same resource and 2.
TEST_F(YieldAndMarkerKindsTest, AGeneratorGivesWhileItHoldsTakesBackWhenItStopsAndKeepsItsDraw) {
  Card* mine = scene.PlaceCard(scene.top, "poet");
  Generator* generator = MakeGenerator(mine, "i2,randomResource", "type=Infantry");
  Card* needed = scene.PlaceCard(scene.top, "footman");
  ResourcePool& pool = Pool(scene.top);

  scene.Fire(AbilityTrigger::PRE_COMBAT);
  ASSERT_EQ(pool.resources.size(), 1u);
  const std::string drawn = pool.resources.front();
  // The drawn name has replaced randomResource in the generator's value. The second giving uses
  // that stored name, so it cannot turn into a different resource.
  EXPECT_EQ(generator->value.resources, (std::vector<std::string>{drawn}));
  EXPECT_EQ(pool.GetIncome(), 2);

  needed->discardedPreResolution = true;  // the condition fails: everything flies back
  scene.Fire(AbilityTrigger::PRE_SACRIFICE);
  EXPECT_TRUE(pool.resources.empty());
  EXPECT_EQ(pool.GetIncome(), 0);

  needed->discardedPreResolution = false;
  scene.Fire(AbilityTrigger::POST_COMBAT);
  EXPECT_EQ(pool.resources, (std::vector<std::string>{drawn}));
  EXPECT_EQ(pool.GetIncome(), 2);
}

// With max=-1 both footmen are targets, and the whole yield is given once for each. The income
// starts at 5 and loses 1 twice, which leaves 3, next to two Iron.
TEST_F(YieldAndMarkerKindsTest, AGeneratorGivesOncePerTargetAndMovesANegativeIncome) {
  Card* mine = scene.PlaceCard(scene.top, "poet");
  MakeGenerator(mine, "i-1,Iron", "", "type=Infantry,max=-1");
  scene.PlaceCard(scene.top, "footman");
  scene.PlaceCard(scene.top, "footman");
  Pool(scene.top).AddIncome(nullptr, 5);
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(Pool(scene.top).resources, (std::vector<std::string>{"Iron", "Iron"}));
  EXPECT_EQ(Pool(scene.top).GetIncome(), 3);
}

// Each yielded resource covers one need, taken in the order of the needs. The two Iron cover the
// first and fifth entries and the Gems the second, so the later Gems, the Wood and the last Iron
// stay to be paid. No trigger has to fire first.
TEST_F(YieldAndMarkerKindsTest, AGeneratorCoversTheNeedsItYields) {
  Card* mine = scene.PlaceCard(scene.top, "poet");
  Generator* generator = MakeGenerator(mine, "Iron,Iron,Gems");
  std::vector<Card*> from;
  std::vector<std::string> covered;
  std::vector<std::string> left =
      generator->ModifyCardCost({"Iron", "Gems", "Gems", "Wood", "Iron", "Iron"}, &from, &covered);
  EXPECT_EQ(left, (std::vector<std::string>{"Gems", "Wood", "Iron"}));
  EXPECT_EQ(covered, (std::vector<std::string>{"Iron", "Gems", "Iron"}));
  // The supplying card is listed once per covered need, in step with the covered list.
  EXPECT_EQ(from, (std::vector<Card*>{mine, mine, mine}));
  // Both output lists are optional, and a need the generator does not yield comes back unchanged.
  EXPECT_EQ(generator->ModifyCardCost({"Stone"}, nullptr, nullptr), (std::vector<std::string>{"Stone"}));
}

// ---- Buffs ----

TEST_F(YieldAndMarkerKindsTest, GiveBuffLastsWhileHasBuffIsTakenBackAsATemporaryChange) {
  // Both footmen start at attack 1 and reach 3 while the rider stands. GiveBuff has its own
  // trigger and records a permanent change; HasBuff is checked again at the later fire and loses
  // its bonus once the rider no longer counts.
  Card* given = scene.PlaceCard(scene.top, "footman", 1);
  scene.Create(given, AbilityLine("GiveBuff", "PreCombat", "type=Mounted", "type=Self", "a2", ""));
  Card* held = scene.PlaceCard(scene.top, "footman", 1);
  scene.Create(held, AbilityLine("HasBuff", "Always", "type=Mounted", "type=Self", "a2", ""));
  Card* rider = scene.PlaceCard(scene.top, "rider");

  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(given->GetCurrentAttack(), 3);
  EXPECT_EQ(held->GetCurrentAttack(), 3);
  ASSERT_EQ(given->attackChanges.size(), 1u);
  EXPECT_TRUE(given->attackChanges[0].permanent);

  rider->discardedPreResolution = true;  // both conditions fail
  scene.Fire(AbilityTrigger::PRE_SACRIFICE);
  EXPECT_EQ(given->GetCurrentAttack(), 3);
  EXPECT_EQ(held->GetCurrentAttack(), 1);
  // Taking back adds an opposite entry instead of erasing the first, so the attack is 1 + 2 - 2 =
  // 1. Code that counts the changes will see two.
  ASSERT_EQ(held->attackChanges.size(), 2u);  // +2, then -2
  EXPECT_EQ(held->attackChanges[0].value, 2);
  EXPECT_EQ(held->attackChanges[1].value, -2);
  for (const StatChange& change : held->attackChanges) EXPECT_FALSE(change.permanent);
}

// The two targets differ only in their last number, durability 0 against 3. The one at 0 must take
// no damage, although type=Any with max=-1 would otherwise include it.
TEST_F(YieldAndMarkerKindsTest, ADamagingGiveBuffPassesOverCardsWithoutDurability) {
  Card* archer = scene.PlaceCard(scene.top, "poet");
  scene.Create(archer, AbilityLine("GiveBuff", "PreCombat", "", "enemy,type=Any,max=-1", "x1", ""));
  Card* spent = scene.PlaceCard(scene.bottom, "footman", 1, 1, 0);
  Card* sturdy = scene.PlaceCard(scene.bottom, "footman", 1, 1, 3);
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(spent->damage, 0);
  EXPECT_EQ(sturdy->damage, 1);
}

// ---- Markers ----

TEST_F(YieldAndMarkerKindsTest, EachMarkerKeywordLandsItsMarker) {
  // The member pointer lets one loop check a different Card field for each keyword.
  struct Case {
    const char* keyword;
    Ref<Stat> Card::*marker;
    const char* value;
  } cases[] = {
      {"GiveShield", &Card::shieldedStat, ""},
      {"GiveDamageMagnet", &Card::damageMagnetStat, ""},
      {"GiveAbilityBonus", &Card::abilityBonusStat, "x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    Card* giver = scene.PlaceCard(scene.top, "poet");
    Card* receiver = scene.PlaceCard(scene.top, "footman");
    // The cases share one scene, so footmen of earlier cases still stand. mostRecent picks the one
    // placed just above instead of an older receiver.
    scene.Create(giver, AbilityLine(c.keyword, "Place", "", "type=Infantry,mostRecent", c.value, ""));
    scene.Fire(AbilityTrigger::PLACE, giver);
    const Ref<Stat>& marker = receiver->*c.marker;
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->gameObject().parent(), receiver->bonusStatsGrid.Get());
    if (c.marker == &Card::abilityBonusStat) {
      EXPECT_EQ(marker->amount(), 2);
      // The amount from "x2" is kept on the giver as well as shown on the marker.
      EXPECT_EQ(giver->savedAbilityValue, 2);
    }
  }
}

TEST_F(YieldAndMarkerKindsTest, AShieldGoesOnlyToCardsWithoutOneWhileOtherMarkersStack) {
  Card* giver = scene.PlaceCard(scene.top, "poet");
  Card* shielded = scene.PlaceCard(scene.top, "footman");
  Card* bare = scene.PlaceCard(scene.top, "footman");
  shielded->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
  // Keeping the Ref allows a comparison by identity below, so a shield replaced by a new one would
  // fail even though the card still looks shielded.
  Ref<Stat> firstShield = shielded->shieldedStat;
  scene.Create(giver, AbilityLine("GiveShield", "PreCombat", "", "type=Infantry,max=-1", "", ""));
  scene.Create(giver, AbilityLine("GiveDamageMagnet", "PreCombat", "", "type=Infantry,max=-1", "", ""));
  shielded->AddBonusStat(nullptr, BonusStatType::DAMAGE_MAGNET, std::nullopt);
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(shielded->shieldedStat, firstShield);
  EXPECT_TRUE(bare->shieldedStat);
  EXPECT_TRUE(shielded->damageMagnetStat);
  EXPECT_TRUE(bare->damageMagnetStat);
}

// No trigger is ever fired here, so the flag can only come from creating the ability. The second
// footman is the counterpart: GiveShield leaves unbreakable alone.
TEST_F(YieldAndMarkerKindsTest, AnUnbreakableCardIsSoFromItsCreationWhateverItsTrigger) {
  Card* wall = scene.PlaceCard(scene.top, "footman");
  Card* other = scene.PlaceCard(scene.top, "footman");
  scene.Create(wall, AbilityLine("GiveUnbreakable", "None", "", "type=Self", "", ""));
  auto* shield = dynamic_cast<GiveShield*>(scene.Create(other, AbilityLine("GiveShield", "None", "", "type=Self", "", "")));
  EXPECT_TRUE(wall->unbreakable);
  EXPECT_FALSE(other->unbreakable);
  ASSERT_TRUE(shield);
  // The line asks only for type=Self, so GiveShield itself adds the demand for an unshielded
  // target. That keeps a second shield off a card that has one.
  EXPECT_TRUE(shield->target.unshielded);
}

}  // namespace
}  // namespace korvath
