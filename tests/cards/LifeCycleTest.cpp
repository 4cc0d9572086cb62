/*
 * Puts cards on a small combat board, damages, revives, ruins, replaces, blocks or resets them,
 * and compares the flags, stats and triggers that follow with fixed expectations. Most tests queue
 * work under a new root action and let Settle run it before reading the result. The fixture's
 * witness ability sits on a bottom card and records what it hears, so a test can check both which
 * triggers fired and in what order. The acting card is placed on the top side, which makes the
 * bottom side the one that is paid and credited for a knock-out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameRandom.h"
#include "tests/engine/CombatScene.h"

namespace korvath {
namespace {

using testing::CombatScene;
using testing::TestAbility;

// A scene with a witness: a card of net player 1 whose ability hears every trigger.
class LifeCycleTest : public ::testing::Test {
 protected:
  // Place takes attack, culture and durability after the side, so the witness card has 0 attack, 0
  // culture and 5 armor. It exists before the test body runs and therefore misses no trigger.
  LifeCycleTest() { witness = scene.AddAbility(scene.Place(scene.bottom, 0, 0, 5), "witness"); }

  // The triggers the witness heard, each with its triggering card.
  std::vector<std::pair<AbilityTrigger, Card*>> Heard() const {
    std::vector<std::pair<AbilityTrigger, Card*>> heard;
    // triggers and triggerers are read as parallel lists: entry i of one belongs to entry i of the
    // other, so they have to grow together.
    for (size_t i = 0; i < witness->triggers.size(); ++i)
      heard.emplace_back(witness->triggers[i], witness->triggerers[i].triggeringCard.Get());
    return heard;
  }

  // Gives every call under test its own root, so two calls in one test are queued as separate
  // chains and not as children of one action.
  PendingAction* Root() { return AnimationManager::GetNewRootAction(); }

  CombatScene scene;
  TestAbility* witness = nullptr;
};

using Triggers = std::vector<std::pair<AbilityTrigger, Card*>>;

// ---- Damage ----

struct DamageCase {
  // Starting armor. The three last fields are what must hold once the hit has settled.
  int durability;
  bool shield;
  int damage;
  int armorLeft;
  bool shieldLeft;
  bool knockedOut;
};

// The shield matters only when the hit would use up the armor. With 3 armor and a hit of 7 the
// card would fall to -4, but it stays at 1 and the shield is spent; with a hit of 2 it reaches 1
// by itself and keeps the shield. Without a shield, 3 armor and a hit of 3 ends at 0 with a
// knock-out.
TEST_F(LifeCycleTest, DamageWithAndWithoutAShield) {
  const DamageCase cases[] = {
      {3, true, 3, 1, false, false},   // the shield keeps the card at 1 armor
      {3, true, 7, 1, false, false},
      {1, true, 1, 1, false, false},   // the shield takes the whole hit
      {3, true, 2, 1, true, false},    // a hit below the armor leaves the shield
      {3, false, 2, 1, false, false},
      {3, false, 3, 0, false, true},
  };
  for (const DamageCase& c : cases) {
    // The board is not cleared between cases, so each case works on a card of its own and carries
    // over neither damage nor shield.
    Card* card = scene.Place(scene.top, 0, 0, c.durability);
    if (c.shield) card->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
    card->Damage(Root(), c.damage, false, true, true);
    scene.Settle();
    EXPECT_EQ(card->GetCurrentDurability(), c.armorLeft) << c.durability << " hit by " << c.damage;
    // shieldedStat refers to the shield's stat object, and an empty reference means that the card
    // has no shield.
    EXPECT_EQ(static_cast<bool>(card->shieldedStat), c.shieldLeft) << c.durability << " hit by " << c.damage;
    EXPECT_EQ(card->discardedPreResolution, c.knockedOut) << c.durability << " hit by " << c.damage;
  }
}

// A hit equal to the armor is already lethal. The damage trigger has to come before the pair for
// the knock-out, since the comparison covers the order as well as the contents.
TEST_F(LifeCycleTest, AHitFiresDamagedAndAKnockOutFiresItsTwoTriggers) {
  Card* card = scene.Place(scene.top, 0, 0, 2);
  card->Damage(Root(), 2, false, true, true);
  scene.Settle();
  EXPECT_EQ(Heard(), (Triggers{{AbilityTrigger::DAMAGED, card},
                            {AbilityTrigger::DISCARD_PRE_RESOLUTION, card},
                            {AbilityTrigger::POST_DISCARD_PRE_RESOLUTION, card}}));
  // A knocked-out card ends with 100 damage, not with the 2 it was dealt, so damage can't be read
  // afterwards as the sum of its hits.
  EXPECT_EQ(card->damage, 100);
  EXPECT_FALSE(card->discardPending);
  // The knock-out counts for the bottom side, the opponent of the card's owner.
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_KNOCK_OUT, scene.bottom), 1);
}

// The second hit also proves the floor of the healing. From 1 damage, healing 3 must stop at 0,
// and the hit of 4 then uses up all 4 armor. Had the damage gone to -2, the hit would have left 2
// armor and the knock-out triggers would be absent.
TEST_F(LifeCycleTest, HealingAndQuietHitsFireNoDamagedTrigger) {
  Card* card = scene.Place(scene.top, 0, 0, 4);
  card->damage = 1;
  card->Damage(Root(), -3, false, true, false);  // heals, never below 0 damage
  card->Damage(Root(), 4, false, false, false);  // not the last of its group: no shake, no trigger
  scene.Settle();
  EXPECT_EQ(Heard(), (Triggers{{AbilityTrigger::DISCARD_PRE_RESOLUTION, card},
                            {AbilityTrigger::POST_DISCARD_PRE_RESOLUTION, card}}));

  // Armor of 0 alone does not mean knocked out. Code that needs to know has to ask
  // discardedPreResolution, as the two checks below show.
  Card* spared = scene.Place(scene.top, 0, 0, 1);
  spared->Damage(Root(), 1, true, false, false);  // noDiscard: stays on the board at 0
  scene.Settle();
  EXPECT_EQ(spared->GetCurrentDurability(), 0);
  EXPECT_FALSE(spared->discardedPreResolution);
}

// The payment is floored for a single knock-out: 1.5 points pay 1. A second payment for the same
// card would show as 2 or more.
TEST_F(LifeCycleTest, AKnockOutPaysTheOtherPlayerTheFlooredPointsPerKnockOut) {
  scene.engine->vpPerKnockout = 1.5f;
  Card* card = scene.Place(scene.top, 0, 0, 3);
  // Called directly with false and an empty metric, the knock-out still pays its points but fires
  // no trigger and leaves the knock-out count at 0. The hit through Damage in the earlier test did
  // both.
  card->DiscardPreResolution(Root(), false, "");
  card->DiscardPreResolution(Root(), false, "");  // a knocked-out card is not knocked out again
  scene.Settle();
  EXPECT_EQ(scene.bottom->vp->amount(), 1);
  EXPECT_EQ(scene.top->vp->amount(), 0);
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_OTHER_VP, scene.bottom), 1);
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_KNOCK_OUT, scene.bottom), 0);  // no metric, no count
  EXPECT_TRUE(Heard().empty());
}

// ---- Revival ----

TEST_F(LifeCycleTest, RevivalDropsChangesAndWithRemoveArmorOnePointOfArmorButNotTheLast) {
  // The two cards differ only in armor: 3 drops to 2, while 1 stays at 1, because a revived card
  // has to keep its last point.
  Card* sturdy = scene.Place(scene.top, 2, 0, 3);
  Card* frail = scene.Place(scene.top, 2, 0, 1);
  for (Card* card : {sturdy, frail}) {
    // Raises the attack from 2 to 4 with a permanent change. Revival must bring it back to 2, so
    // permanence protects a change from the end of a round but not from a knock-out and revival.
    card->AddStatChange(nullptr, StatType::ATTACK, StatChangeType::ADD, 2, true, nullptr);
    card->abilitiesBlockedForRound = true;
    card->DiscardPreResolution(Root(), false, "");
    card->UndiscardPreResolution(Root(), true);
  }
  scene.Settle();
  // Reads the base value and not the current one. The lost point is taken from the card itself and
  // isn't kept as damage, which is checked to be 0 below.
  EXPECT_EQ(sturdy->durability, 2);
  EXPECT_EQ(frail->durability, 1);
  for (Card* card : {sturdy, frail}) {
    EXPECT_FALSE(card->discardedPreResolution);
    EXPECT_EQ(card->damage, 0);
    EXPECT_EQ(card->GetCurrentAttack(), 2);  // the permanent buff went too
    EXPECT_FALSE(card->abilitiesBlockedForRound);
  }
  sturdy->destroyed = true;
  sturdy->DiscardPreResolution(Root(), false, "");
  sturdy->UndiscardPreResolution(Root(), false);  // a destroyed card is never revived
  // Read without a Settle in between: the knocked-out flag has to be right as soon as the calls
  // return.
  EXPECT_TRUE(sturdy->discardedPreResolution);
}

// ---- Ruins and waste ----

struct RuinCase {
  // Culture and durability as placed, followed by the armor and culture that the ruins show.
  int culture;
  int durability;
  int armor;
  int cultureAfter;
};

TEST_F(LifeCycleTest, RuinsKeepAtMostOneCultureAndOneOrTwoArmor) {
  // Culture decides how much armor is left. The card with 3 culture keeps 1 culture and 1 armor.
  // The cards without culture keep at most 2 armor, so 4 becomes 2, while 1 and 2 stay as they
  // are.
  const RuinCase cases[] = {{3, 4, 1, 1}, {0, 4, 2, 0}, {0, 1, 1, 0}, {0, 2, 2, 0}};
  for (const RuinCase& c : cases) {
    Card* card = scene.Place(scene.top, 5, c.culture, c.durability);
    // With this buff a card of 0 culture stands at 2 when it is ruined, yet its ruins must have 0.
    // The buffed value survives only in cultureBeforeRuined, which is 3 + 2 = 5 in the first case.
    card->AddStatChange(nullptr, StatType::CULTURE, StatChangeType::ADD, 2, true, nullptr);  // buffs do not count
    scene.AddAbility(card, "doomed");
    card->Ruin(Root());
    scene.Settle();
    EXPECT_EQ(card->type, Card::TYPE_RUINS);
    EXPECT_EQ(card->preRuinedType, "Infantry");
    EXPECT_EQ(card->GetCurrentDurability(), c.armor) << c.culture << "/" << c.durability;
    EXPECT_EQ(card->GetCurrentCulture(), c.cultureAfter) << c.culture << "/" << c.durability;
    EXPECT_EQ(card->GetCurrentAttack(), 0);
    EXPECT_EQ(card->attackBeforeRuined, 5);
    EXPECT_EQ(card->cultureBeforeRuined, c.culture + 2);
    EXPECT_FALSE(card->discardedPreResolution);
    // The flag covers only the time of the change and must be down again once the queue has run.
    EXPECT_FALSE(card->gettingRuined);
    EXPECT_TRUE(card->abilities.empty());
    // The ability has to leave the card's list and its component has to leave the game object. A
    // component left behind would not show in the list check above.
    EXPECT_TRUE(card->gameObject().GetComponents<TestAbility>().empty());
  }
}

TEST_F(LifeCycleTest, RuiningFiresItsTriggersInOrder) {
  Card* card = scene.Place(scene.top, 1, 1, 2);
  card->Ruin(Root());
  scene.Settle();
  // The same card leaves and arrives: it is announced as destroyed, its effects are undone, and
  // then it is placed anew as ruins. Undoing after the placement would take back effects of the
  // new state.
  EXPECT_EQ(Heard(), (Triggers{{AbilityTrigger::PRE_DESTROYED, card},
                            {AbilityTrigger::UNDO_ALL, card},
                            {AbilityTrigger::PLACE, card},
                            {AbilityTrigger::EACH_PLACE, card}}));
}

TEST_F(LifeCycleTest, WasteReplacesTheCardInItsSlot) {
  // Three cards put the replaced one in the middle, in slot 1. A waste card that was merely
  // appended would land behind the third card and fail the slot check.
  Card* first = scene.Place(scene.top, 1, 1, 2);
  Card* card = scene.Place(scene.top, 1, 1, 2);
  scene.Place(scene.top, 1, 1, 2);
  card->turnBought = 3;
  // Buying turn and current turn differ on purpose: the waste must carry 5, the turn in which it
  // arises, and not the 3 of the card it replaces.
  scene.engine->turnsTaken = 5;
  card->TurnToWasteOrRuins(Root(), true, Card::TYPE_WASTE);
  scene.Settle();
  Card* waste = scene.top->district->GetCardForSlot(1);
  ASSERT_NE(waste, card);
  EXPECT_EQ(waste->cardID, "waste");
  EXPECT_EQ(scene.top->district->GetCardForSlot(0), first);
  // The old card is hidden and marked destroyed but can still be read here, and it points to its
  // successor. Code that holds the old card can follow this reference.
  EXPECT_EQ(card->wasReplacedWith.Get(), waste);
  EXPECT_TRUE(card->destroyed);
  EXPECT_FALSE(card->gameObject().activeSelf());
  EXPECT_TRUE(waste->placed());
  EXPECT_EQ(waste->GetCurrentPlayer(), scene.top);
  EXPECT_EQ(waste->turnBought, 5);
  EXPECT_FALSE(waste->destroyIfDiscardedFromDrawPool);
  // The old card takes back its effects before the new one arrives.
  EXPECT_EQ(Heard(), (Triggers{{AbilityTrigger::UNDO_ALL, card},
                            {AbilityTrigger::PLACE, waste},
                            {AbilityTrigger::EACH_PLACE, waste}}));
}

TEST_F(LifeCycleTest, AShieldedPlacedCardOnlyLosesItsShield) {
  for (const char* kind : {Card::TYPE_WASTE, Card::TYPE_RUINS}) {
    Card* card = scene.Place(scene.top, 1, 1, 2);
    card->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
    // The shield is spent in place of the card for both kinds: type and slot stay the same and
    // only the shield goes.
    card->TurnToWasteOrRuins(Root(), false, kind);
    scene.Settle();
    EXPECT_EQ(card->type, "Infantry") << kind;
    EXPECT_FALSE(card->shieldedStat) << kind;
    // Cards of earlier rounds of the loop stay in the district, so the one placed last is looked
    // up at the back.
    EXPECT_EQ(scene.top->district->GetCards().back(), card) << kind;
  }
}

TEST_F(LifeCycleTest, ReplacingAPoolCardMarksTheNewCardToLeaveWhenDiscarded) {
  // A card in the pool takes another path than one in the district: it is moved to the offscreen
  // cards and not destroyed, no trigger is heard, and its successor is marked to be destroyed on
  // discard.
  Card* offered = scene.Deal(scene.top, Direction::RIGHT);
  offered->ReplaceWithNew(Root(), "plain", false, false, false);
  scene.Settle();
  Card* fresh = scene.top->currentDrawPool->GetCardByDirection(Direction::RIGHT);
  ASSERT_NE(fresh, offered);
  EXPECT_TRUE(fresh->destroyIfDiscardedFromDrawPool);
  EXPECT_FALSE(offered->destroyed);
  EXPECT_EQ(offered->gameObject().parent(), scene.top->offscreenCards.Get());
  EXPECT_TRUE(Heard().empty());
}

// ---- Abilities ----

TEST_F(LifeCycleTest, BlockingFiresUndoAllOnceAndShowsTheMarker) {
  // The witness sits on another card, so it still hears what happens while this card is blocked.
  // The second block must change nothing, or UNDO_ALL would be heard twice and effects taken back
  // twice.
  Card* card = scene.Place(scene.top, 1, 1, 2);
  scene.AddAbility(card, "own");
  card->BlockAbilities(Root());
  card->BlockAbilities(Root());
  scene.Settle();
  EXPECT_TRUE(card->abilitiesBlockedForRound);
  ASSERT_TRUE(card->blockedStat);
  EXPECT_EQ(card->blockedStat->spriteKey, "BLOCK");
  EXPECT_EQ(Heard(), (Triggers{{AbilityTrigger::UNDO_ALL, card}}));

  card->UnblockAbilities();
  EXPECT_FALSE(card->abilitiesBlockedForRound);
  EXPECT_FALSE(card->blockedStat);

  Card* plain = scene.Place(scene.top, 1, 1, 2);
  plain->BlockAbilities(Root());  // nothing to block
  EXPECT_FALSE(plain->abilitiesBlockedForRound);
}

TEST_F(LifeCycleTest, RemovingAbilitiesBlocksFirstThenTakesThemAway) {
  Card* card = scene.Place(scene.top, 1, 1, 2);
  // The reference turns empty when the ability is destroyed, so the test can ask whether it is
  // gone without touching a dead pointer.
  Ref<TestAbility> own(scene.AddAbility(card, "own"));
  card->shortSpecial = "Does things";
  card->RemoveAbilities(Root(), true);
  scene.Settle();
  EXPECT_EQ(Heard(), (Triggers{{AbilityTrigger::UNDO_ALL, card}}));
  // Proves the order of the steps. Had the ability been removed before the undo fired, its name
  // would not be in the list and its effects would have had no chance to be taken back.
  EXPECT_EQ(std::count(scene.heard.begin(), scene.heard.end(), "own"), 1);  // heard the undo, then went
  EXPECT_FALSE(own);
  EXPECT_TRUE(card->abilities.empty());
  EXPECT_TRUE(card->shortSpecial.empty());
  // The block is only a step on the way. It must not outlast the abilities, or the card would show
  // a marker with nothing left to block.
  EXPECT_FALSE(card->abilitiesBlockedForRound);
  EXPECT_FALSE(card->blockedStat);
}

TEST_F(LifeCycleTest, RandomOrderAbilitiesSwapOnlyAmongTheirOwnPlaces) {
  Card* card = scene.Place(scene.top, 1, 1, 2);
  std::vector<TestAbility*> abilities;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) abilities.push_back(scene.AddAbility(card, name));
  // Marks places 1, 2, 4 and 5. The abilities a and d keep places 0 and 3, while the other four
  // may cross over d: "aebdcf" is a valid order, "abdcef" is not.
  for (int i : {1, 2, 4, 5}) abilities[i]->sequence.randomOrder = true;
  auto names = [card] {
    std::string order;
    for (const Ref<Ability>& ability : card->abilities) order += dynamic_cast<TestAbility*>(ability.Get())->name;
    return order;
  };
  std::vector<std::string> seen;
  // The card is not reset between seeds, so each round shuffles the order that the last one left.
  // The fixed places must hold all the same.
  for (int seed = 1; seed <= 12; ++seed) {
    GameRandom::SetSeed(seed, true);
    card->savedAbilityValue = 7;
    card->BeforeTriggeringAbilities();
    // The value saved by an earlier run of abilities must not leak into the next, so it's cleared
    // before they are triggered.
    EXPECT_EQ(card->savedAbilityValue, 0);
    std::string order = names();
    EXPECT_EQ(order[0], 'a');
    EXPECT_EQ(order[3], 'd');
    seen.push_back(order);
  }
  // unique drops only equal neighbours, so the orders are sorted first. More than one distinct
  // order out of twelve shows that shuffling takes place at all.
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

TEST_F(LifeCycleTest, AbilitiesAreDoneWhenNoneCanStillAct) {
  Card* card = scene.Place(scene.top, 1, 1, 2);
  EXPECT_TRUE(card->AbilitiesAreDoneThisRound(false));  // no abilities at all
  TestAbility* ability = scene.AddAbility(card, "own");
  EXPECT_FALSE(card->AbilitiesAreDoneThisRound(false));
  ability->SetComplete(true);
  // The argument decides whether undoable abilities count as still able to act. It makes no
  // difference for this ability until undoable is set below.
  EXPECT_TRUE(card->AbilitiesAreDoneThisRound(true));
  ability->undoable = true;
  EXPECT_FALSE(card->AbilitiesAreDoneThisRound(true));  // an undoable ability may still take back
  EXPECT_TRUE(card->AbilitiesAreDoneThisRound(false));
}

TEST_F(LifeCycleTest, RoundResetsSkipToggles) {
  Card* card = scene.Place(scene.top, 1, 1, 2);
  TestAbility* plain = scene.AddAbility(card, "plain");
  TestAbility* toggle = scene.AddAbility(card, "toggle");
  toggle->sequence.isToggle = true;
  // The card serves as its own target only to fill both lists. The reset empties the list of the
  // plain ability, while a toggle has to remember its targets beyond the round.
  for (TestAbility* ability : {plain, toggle}) ability->trackedCardTargets = {card};
  card->ResetAbilityTracking();
  EXPECT_TRUE(plain->trackedCardTargets.empty());
  EXPECT_EQ(toggle->trackedCardTargets.size(), 1u);
}

// ---- Rounds ----

TEST_F(LifeCycleTest, RestorationEndsTemporaryEffectsOnly) {
  Card* card = scene.Place(scene.top, 1, 1, 3);
  // The fifth argument tells permanent from temporary. Attack goes 1 + 2 + 1 = 4 and ends at 2
  // because only the permanent point stays; culture goes 1 + 4 = 5 and ends at 1.
  card->AddStatChange(nullptr, StatType::ATTACK, StatChangeType::ADD, 2, false, nullptr);
  card->AddStatChange(nullptr, StatType::ATTACK, StatChangeType::ADD, 1, true, nullptr);
  card->AddStatChange(nullptr, StatType::CULTURE, StatChangeType::ADD, 4, false, nullptr);
  card->AddStatChange(nullptr, StatType::DURABILITY, StatChangeType::ADD, 2, false, nullptr);
  card->damage = 3;  // two of it absorbed by the temporary armor
  scene.AddAbility(card, "own");
  card->BlockAbilities(Root());
  card->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
  card->OnRestoration(Root());
  scene.Settle();
  EXPECT_EQ(card->GetCurrentAttack(), 2);
  EXPECT_EQ(card->GetCurrentCulture(), 1);
  // Before restoration the card has 3 + 2 armor and 3 damage, so 2 are left. The two points that
  // the temporary armor absorbed leave with it, so 1 damage remains on 3 armor, which is 2 again.
  // Keeping all 3 damage would bring the card to 0 merely because a buff ended.
  EXPECT_EQ(card->GetCurrentDurability(), 2);
  EXPECT_FALSE(card->abilitiesBlockedForRound);
  EXPECT_FALSE(card->shieldedStat);

  card->undraftable = card->free = card->hideCost = true;
  // The end of a round takes the card out of play: it counts as neither placed nor bought, with -1
  // for no turn, and loses its draft markings so that it can be offered afresh.
  card->OnEndOfRound();
  EXPECT_FALSE(card->placed());
  EXPECT_EQ(card->turnBought, -1);
  EXPECT_FALSE(card->undraftable || card->free || card->hideCost);
}

}  // namespace
}  // namespace korvath
