/*
 * Checks the life of an ability from the firing it hears, through timing gates, conditions and
 * target searches, to effects that are given and taken back. Each test builds cards in an
 * AbilityScene from ability lines, then either fires triggers through the scene or calls a single
 * stage directly. Stages called with a root action need scene.Settle() before their results are
 * read. Where chance matters, tests fix the seed and compare the shared replay generator with a
 * copy taken earlier, which shows exactly how many draws were made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/DestroyCard.h"
#include "abilities/GiveBuff.h"
#include "abilities/HasBuff.h"
#include "abilities/MoveGold.h"
#include "abilities/UndiscardCard.h"
#include "cards/ResourcePool.h"
#include "tests/abilities/AbilityScene.h"

namespace korvath {
namespace {

using testing::AbilityLine;
using testing::AbilityScene;
using testing::DrawnSince;

class AbilityCycleTest : public ::testing::Test {
 protected:
  // Adds a resource pool to both players, which the income test reads through the top player.
  AbilityCycleTest() {
    for (Player* player : {scene.top, scene.bottom})
      player->resourcePool = player->gameObject().CreateChild("Resources")->AddComponent<ResourcePool>();
  }

  PendingAction* Root() { return AnimationManager::GetNewRootAction(); }

  AbilityScene scene;
};

// ---- Which firings an ability hears ----

TEST_F(AbilityCycleTest, TriggersMatchTheirOwnCardOrTheOwnersConquest) {
  // Three cards are enough to tell the sides apart: the abilities sit on own, other belongs to the
  // same player, and enemy to the opponent.
  Card* own = scene.PlaceCard(scene.top, "footman");
  Card* other = scene.PlaceCard(scene.top, "rider");
  Card* enemy = scene.PlaceCard(scene.bottom, "poet");
  Ability* place = scene.Create(own, AbilityLine("GiveBuff", "Place", "", "type=Self", "a1", ""));
  Ability* watch = scene.Create(own, AbilityLine("GiveBuff", "Place", "", "fromTriggeringCard,enemy", "a1", ""));
  Ability* conquer = scene.Create(own, AbilityLine("GiveBuff", "Conquer", "", "type=Self", "a1", ""));
  Ability* always = scene.Create(own, AbilityLine("GiveBuff", "Always", "", "type=Self", "a1", ""));
  auto* revive = scene.Build<UndiscardCard>(own, AbilityLine("Undiscard", "Always", "", "onlyDiscarded", "", ""));

  // Each row is one firing with its triggering card and player. A Place ability on its own card
  // ignores another card's placing, but accepts a firing that names no card. Conquer goes by the
  // player instead. Always hears ordinary phases whichever card they name, yet neither of the two
  // undo triggers, and the revive ability waits until after the pre-resolution discards.
  struct Case {
    Ability* ability;
    AbilityTrigger fired;
    Card* card;
    Player* player;
    bool matches;
  } cases[] = {
      {place, AbilityTrigger::PLACE, own, nullptr, true},
      {place, AbilityTrigger::PLACE, other, nullptr, false},
      {place, AbilityTrigger::PLACE, nullptr, nullptr, true},
      {place, AbilityTrigger::EACH_PLACE, own, nullptr, false},
      {watch, AbilityTrigger::PLACE, enemy, nullptr, true},
      {conquer, AbilityTrigger::CONQUER, nullptr, scene.top, true},
      {conquer, AbilityTrigger::CONQUER, nullptr, scene.bottom, false},
      {always, AbilityTrigger::PRE_SCORING, other, nullptr, true},
      {always, AbilityTrigger::UNDO_ALL, own, nullptr, false},
      {always, AbilityTrigger::CHECK_UNDO_ONLY, nullptr, nullptr, false},
      {revive, AbilityTrigger::DISCARD_PRE_RESOLUTION, nullptr, nullptr, false},
      {revive, AbilityTrigger::POST_COMBAT, nullptr, nullptr, true},
  };
  // The pointer difference prints the row's index, since several rows share the same trigger.
  for (const Case& c : cases)
    EXPECT_EQ(c.ability->TriggerMatches(c.fired, {c.card, c.player}), c.matches)
        << static_cast<int>(c.fired) << " for ability " << (&c - cases);
  // The same trigger matched in the table; it is refused now because the triggering card is being
  // ruined.
  other->gettingRuined = true;
  EXPECT_FALSE(revive->TriggerMatches(AbilityTrigger::POST_COMBAT, {other, nullptr}));
}

TEST_F(AbilityCycleTest, AWatchingAbilityActsOnEachCardTheOpponentPlaces) {
  Card* watcher = scene.PlaceCard(scene.top, "poet");
  scene.Build<HasBuff>(watcher, AbilityLine("HasBuff", "Place", "", "fromTriggeringCard,enemy,type=Any,max=-1",
                                              "a1", ""));
  Card* ours = scene.PlaceCard(scene.top, "footman", 2);
  Card* theirs = scene.PlaceCard(scene.bottom, "footman", 2);
  // The watcher's line asks for enemy cards, so its owner's footman keeps attack 2, while the
  // opponent's goes from 2 to 3.
  scene.Fire(AbilityTrigger::PLACE, ours);
  scene.Fire(AbilityTrigger::PLACE, theirs);
  EXPECT_EQ(ours->GetCurrentAttack(), 2);
  EXPECT_EQ(theirs->GetCurrentAttack(), 3);
  // Two placings were fired, but only the one that gave a buff counts as a use.
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_ABILITY_USED, scene.top), 1);
}

// ---- Continuous effects ----

TEST_F(AbilityCycleTest, AConditionThatStopsHoldingWithdrawsTheEffectWhichMayReturn) {
  Card* phalanx = scene.PlaceCard(scene.top, "footman", 2);
  // The condition needs infantry beside the card itself: the phalanx is a footman too, yet the
  // effect ends once its friend is out.
  auto* buff =
      scene.Build<HasBuff>(phalanx, AbilityLine("HasBuff", "Always", "type=Infantry", "type=Self", "a2", ""));
  Card* friendCard = scene.PlaceCard(scene.top, "footman");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  // Base attack 2 plus the buff of 2.
  EXPECT_EQ(phalanx->GetCurrentAttack(), 4);
  EXPECT_TRUE(buff->sequence.toggleValue);

  friendCard->discardedPreResolution = true;  // knocked out: no longer a condition card
  // Withdrawal clears the tracked targets and the toggle along with the attack. If either stayed
  // set, the ability would look used up and could not return later in this round.
  scene.Fire(AbilityTrigger::PRE_SACRIFICE);
  EXPECT_EQ(phalanx->GetCurrentAttack(), 2);
  EXPECT_TRUE(buff->activeCardTargets.empty());
  EXPECT_TRUE(buff->trackedCardTargets.empty());
  EXPECT_FALSE(buff->sequence.toggleValue);
  scene.Fire(AbilityTrigger::PRE_SACRIFICE);  // nothing more to take back
  EXPECT_EQ(phalanx->GetCurrentAttack(), 2);

  friendCard->discardedPreResolution = false;
  scene.Fire(AbilityTrigger::POST_COMBAT);  // the same round: it applies again
  EXPECT_EQ(phalanx->GetCurrentAttack(), 4);
}

TEST_F(AbilityCycleTest, ATargetThatStopsQualifyingLosesJustItsShareAtAnyFiring) {
  Card* arena = scene.PlaceCard(scene.top, "poet");
  // With max=2 the ability is complete after two targets. The poet that carries it is no infantry
  // and takes no place among them.
  auto* buff = scene.Build<HasBuff>(arena, AbilityLine("HasBuff", "Always", "", "type=Infantry,max=2", "c2", ""));
  Card* first = scene.PlaceCard(scene.top, "footman", 1, 1);
  Card* second = scene.PlaceCard(scene.top, "footman", 1, 1);
  Card* elsewhere = scene.PlaceCard(scene.bottom, "rider");
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  // Base culture 1 plus 2 for each footman.
  EXPECT_EQ(first->GetCurrentCulture(), 3);
  EXPECT_EQ(second->GetCurrentCulture(), 3);
  EXPECT_TRUE(buff->IsComplete());  // two of two tracked

  // Only the target that dropped out loses its 2, going from 3 back to 1. The active list shrinks
  // to one, but the tracked list still counts two, which is what keeps the ability complete.
  first->discardedPreResolution = true;
  scene.Fire(AbilityTrigger::UNDO_ALL, elsewhere);  // another card's undo pass only re-checks
  EXPECT_EQ(first->GetCurrentCulture(), 1);
  EXPECT_EQ(second->GetCurrentCulture(), 3);
  EXPECT_EQ(buff->activeCardTargets.size(), 1u);
  EXPECT_TRUE(buff->IsComplete());  // still complete: its remaining effect stays, nothing new
  first->discardedPreResolution = false;
  // The first footman qualifies again but gets nothing, because a complete ability takes no new
  // targets. This differs from a failed condition, which clears the tracking and lets the effect
  // return.
  scene.Fire(AbilityTrigger::PRE_SACRIFICE);
  EXPECT_EQ(first->GetCurrentCulture(), 1);

  scene.Fire(AbilityTrigger::UNDO_ALL, arena);  // its own card's undo pass takes back everything
  EXPECT_EQ(second->GetCurrentCulture(), 1);
}

TEST_F(AbilityCycleTest, AWithdrawalTakesBackExactlyWhatWasGivenWithoutANewDraw) {
  Card* card = scene.PlaceCard(scene.top, "footman", 1, 1, 3);
  // Each of the three amounts is 1 before the random extra. The test therefore reads what was
  // really given from appliedBuffs and never expects a fixed total.
  auto* buff = scene.Build<HasBuff>(
      card, AbilityLine("HasBuff", "Always", "type=Infantry", "type=Self", "a1,c1,d1,randomAdd=2,randomAddChance=50", ""));
  Card* friendCard = scene.PlaceCard(scene.top, "footman");
  for (int32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // Twelve seeds cover different outcomes of the random extra, and a fixed seed makes a failure
    // repeatable.
    GameRandom::SetSeed(seed, true);
    scene.Fire(AbilityTrigger::PRE_COMBAT);
    ASSERT_EQ(buff->appliedBuffs.size(), 1u);
    const Ability::AppliedBuff& given = buff->appliedBuffs.front();
    EXPECT_EQ(card->GetCurrentAttack(), 1 + given.attack);
    EXPECT_EQ(card->GetCurrentCulture(), 1 + given.culture);
    EXPECT_EQ(card->GetCurrentDurability(), 3 + given.durability);

    // Copies the generator as it stands, so that DrawnSince can tell whether the withdrawal moved
    // it.
    SubtractiveRandom before = MatchContext::Current().replayRandom;
    // The final true asks for a withdrawal. It must use the recorded amounts: rolling again could
    // take back more or less than was given, and would also shift every later draw of the match.
    buff->AnimateAndBuffFromValue(Root(), buff->activeCardTargets, false, false, true);
    EXPECT_TRUE(DrawnSince(before, 0));
    EXPECT_EQ(card->GetCurrentAttack(), 1);
    EXPECT_EQ(card->GetCurrentCulture(), 1);
    EXPECT_EQ(card->GetCurrentDurability(), 3);
    // A second withdrawal finds nothing recorded, so attack stays at 1 and does not fall below its
    // base.
    buff->AnimateAndBuffFromValue(Root(), buff->activeCardTargets, false, false, true);  // never twice
    EXPECT_EQ(card->GetCurrentAttack(), 1);

    // Breaking the condition also resets the ability's tracking, which the next seed needs before
    // the buff can be given again.
    friendCard->discardedPreResolution = true;  // the cycle's own withdrawal: nothing left to give back
    scene.Fire(AbilityTrigger::PRE_SACRIFICE);
    EXPECT_EQ(card->GetCurrentCulture(), 1);
    friendCard->discardedPreResolution = false;
  }
}

TEST_F(AbilityCycleTest, ATransferDrainsItsSourceStatOnce) {
  // Attack starts at 1 and culture at 5; culture is the stat the transfer draws from.
  Card* card = scene.PlaceCard(scene.top, "footman", 1, 5);
  scene.Build<HasBuff>(card, AbilityLine("HasBuff", "PreCombat", "", "type=Self", "a2,c1,isTransfer",
                                           "animateFromStat=c"));
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(card->GetCurrentAttack(), 3);
  // Culture gains its own 1 and pays the 2 that attack received, so 5 becomes 4. A second drain
  // would leave 2.
  EXPECT_EQ(card->GetCurrentCulture(), 5 + 1 - 2);
}

TEST_F(AbilityCycleTest, ChooseOneValueAppliesTheDamageOrTheOtherAmounts) {
  Card* card = scene.PlaceCard(scene.top, "footman", 1, 1, 5);
  // Without tracking, the ability stays open and can fire again for every seed.
  scene.Build<HasBuff>(card, AbilityLine("HasBuff", "PreCombat", "", "type=Self", "a1,x1,chooseOneValue",
                                           "doNotTrackTargets"));
  int damaged = 0;
  int buffed = 0;
  for (int32_t seed = 1; seed <= 16; ++seed) {
    GameRandom::SetSeed(seed, true);
    // Clears the previous seed's result, so each pass starts at no damage and attack 1, and the
    // two checks below can use fixed values.
    card->damage = 0;
    card->attackChanges.clear();
    scene.Fire(AbilityTrigger::PRE_COMBAT);
    bool hit = card->damage == 1;
    bool grew = card->GetCurrentAttack() == 2;
    // Exactly one of the two must happen: both together or neither would make the flags equal.
    EXPECT_NE(hit, grew) << seed;
    damaged += hit;
    buffed += grew;
  }
  // Both outcomes must turn up within the 16 seeds, or a choice that always fell the same way
  // would pass.
  EXPECT_GT(damaged, 0);
  EXPECT_GT(buffed, 0);
}

// ---- Timing rules ----

TEST_F(AbilityCycleTest, SequenceGates) {
  Card* card = scene.PlaceCard(scene.top, "footman");
  GameEngine& engine = *scene.engine;
  // Each row pairs a sequence column with a change to the scene and the expected answer of
  // CheckSequence. Turn 1 counts as a non-drafting turn and turn 2 as a drafting one. For
  // hasSavedValue only 0 means nothing saved, so -2 passes. The row with an empty column and no
  // change shows that an ability without rules is allowed.
  struct Case {
    const char* sequence;
    std::function<void(Ability&)> arrange;
    bool allows;
  } cases[] = {
      {"", nullptr, true},
      {"whenBought", [&](Ability&) { card->turnBought = engine.turnsTaken - 1; }, false},
      {"whenBought", [&](Ability&) { card->turnBought = engine.turnsTaken; }, true},
      {"oncePerRound", [&](Ability& a) { a.trackedCardTargets = {card}; }, false},
      {"isToggle", [](Ability& a) { a.sequence.toggleValue = true; }, false},
      {"", [](Ability& a) { a.turnedOffThisRound = true; }, false},
      {"onlyDraftingTurns", [&](Ability&) { engine.turnsTaken = 1; }, false},
      {"onlyDraftingTurns", [&](Ability&) { engine.turnsTaken = 2; }, true},
      {"onlyNonDraftingTurns", [&](Ability&) { engine.turnsTaken = 2; }, false},
      {"notWhenCityFull", [&](Ability&) { engine.cityFull = true; }, false},
      {"onlyWhenCityFull", [&](Ability&) { engine.cityFull = false; }, false},
      {"onlyWhenCityFull", [&](Ability&) { engine.cityFull = true; }, true},
      {"hasSavedValue", [&](Ability&) { card->savedAbilityValue = 0; }, false},
      {"hasSavedValue", [&](Ability&) { card->savedAbilityValue = -2; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    // The engine is shared by all rows, so turn and city state go back to defaults first. The
    // card's turnBought and savedAbilityValue are not reset; the rows that depend on them set
    // them.
    engine.turnsTaken = 2;
    engine.cityFull = false;
    Ability* ability = scene.Create(card, AbilityLine("GiveBuff", "Place", "", "type=Self", "a1", c.sequence));
    // An empty std::function throws when called, and the first row has none.
    if (c.arrange) c.arrange(*ability);
    EXPECT_EQ(ability->CheckSequence(), c.allows);
    // Taken off the card before it is destroyed, so the card keeps no pointer to it and the next
    // row starts without earlier abilities.
    card->abilities.pop_back();
    scene.rt.Destroy(ability);
  }
}

TEST_F(AbilityCycleTest, ExclusiveAfterAndNoRuinsGates) {
  Card* card = scene.PlaceCard(scene.top, "footman");
  // The first two abilities share one exclusive group, while the third waits for two completed
  // abilities before it.
  Ability* infantry = scene.Create(card, AbilityLine("HasBuff", "Always", "", "type=Infantry", "a3", "exclusive=smith"));
  Ability* mounted = scene.Create(card, AbilityLine("HasBuff", "Always", "", "type=Mounted", "a3", "exclusive=smith"));
  Ability* later = scene.Create(card, AbilityLine("GiveBuff", "Place", "", "type=Self", "a1", "after=2"));
  EXPECT_TRUE(mounted->CheckSequence());
  EXPECT_FALSE(later->CheckSequence());
  // One tracked card completes an ability whose limit is a single target. That shuts out the other
  // member of the group, but not the completed ability itself.
  infantry->trackedCardTargets = {card};  // complete
  EXPECT_FALSE(mounted->CheckSequence());
  EXPECT_TRUE(infantry->CheckSequence());
  EXPECT_FALSE(later->CheckSequence());  // one earlier ability complete, two needed
  mounted->trackedCardTargets = {card};
  EXPECT_TRUE(later->CheckSequence());
  // An ability that is still running does not count as complete, even with its target tracked, so
  // the waiting one is held back again.
  mounted->isRunning = true;
  EXPECT_FALSE(later->CheckSequence());

  auto* ruin = scene.Build<DestroyCard>(card, AbilityLine("Destroy", "PostCombat", "", "enemy,type=Any", "", ""));
  EXPECT_TRUE(ruin->CheckSequence());
  // The flag sits on the player who owns the destroying card, and it blocks the ability although
  // its target line aims at the enemy.
  scene.top->noRuins = true;
  EXPECT_FALSE(ruin->CheckSequence());
}

TEST_F(AbilityCycleTest, TheChanceIsRolledOncePerRoundAndNeverByAQuery) {
  Card* card = scene.PlaceCard(scene.top, "footman");
  // Two abilities that differ only in the chance column: the second shows that an ability without
  // a chance makes no roll.
  Ability* chance =
      scene.Create(card, AbilityLine("GiveBuff", "PreCombat", "", "type=Self,leastRecent", "a1", "randomChance=50"));
  Ability* sure = scene.Create(card, AbilityLine("GiveBuff", "PreCombat", "", "type=Self,leastRecent", "a1", ""));
  for (int32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    GameRandom::SetSeed(seed, true);
    chance->ResetTracking(false);  // cleared, not yet rolled
    SubtractiveRandom before = MatchContext::Current().replayRandom;
    // Predicts the roll on a temporary copy, which leaves the shared generator where it was. A
    // draw above 0.5 turns the ability off, for example 0.7, while 0.3 leaves it on.
    bool turnedOff = SubtractiveRandom(before).RangeDouble(0, 1) > 0.5;

    // Markers, tooltips and the computer ask as often as they like: no draw.
    for (int i = 0; i < 3; ++i) {
      // Before the roll the ability still counts as able to trigger, whatever the coming draw will
      // decide.
      EXPECT_TRUE(chance->CanStillTriggerThisRound());
      EXPECT_TRUE(chance->ConditionHolds({}));
      card->RefreshAbilityVisibility();
    }
    // A draw made by a query would depend on how often the screen or the computer asks, and would
    // break the agreement of replays.
    EXPECT_TRUE(DrawnSince(before, 0));

    card->ResetAbilityTracking();  // the round's reset rolls, once
    EXPECT_TRUE(DrawnSince(before, 1));
    EXPECT_EQ(chance->turnedOffThisRound, turnedOff);
    EXPECT_EQ(chance->CanStillTriggerThisRound(), !turnedOff);
    // Executing both abilities adds no draw to the one from the reset, so neither the choice of
    // targets nor a second roll touches the generator.
    for (Ability* ability : {chance, sure}) ability->Execute(Root(), AbilityTrigger::PRE_COMBAT, {});
    scene.Settle();
    EXPECT_TRUE(DrawnSince(before, 1));
    // Being turned off shows as an ability that ran and tracked nobody.
    EXPECT_EQ(chance->trackedCardTargets.empty(), turnedOff);
  }

  // A card that arrived after the reset rolls at its first firing.
  Card* newcomer = scene.PlaceCard(scene.top, "footman");
  Ability* late =
      scene.Create(newcomer, AbilityLine("GiveBuff", "PreCombat", "", "type=Self,leastRecent", "a1", "randomChance=50"));
  SubtractiveRandom before = MatchContext::Current().replayRandom;
  // The first call rolls, and the second finds checkedRandomChance set and keeps the result, so
  // two calls cost one draw.
  late->Execute(Root(), AbilityTrigger::PRE_COMBAT, {});
  late->Execute(Root(), AbilityTrigger::PRE_COMBAT, {});
  scene.Settle();
  EXPECT_TRUE(DrawnSince(before, 1));
  EXPECT_TRUE(late->checkedRandomChance);
}

// ---- Searches ----

TEST_F(AbilityCycleTest, SearchesByStatAndPosition) {
  // The cards stand in the order own, strong, fair, alsoFair, with attack 0, 5, 3 and 3. The
  // expected lists below depend on both the order and the values.
  Card* own = scene.PlaceCard(scene.top, "poet", 0);
  Card* strong = scene.PlaceCard(scene.top, "footman", 5);
  Card* fair = scene.PlaceCard(scene.top, "rider", 3);
  Card* alsoFair = scene.PlaceCard(scene.top, "footman", 3);
  Ability* ability = scene.Create(own, AbilityLine("GiveBuff", "Place", "", "", "a1", ""));
  // Parses a target column as a card table would give it and returns the cards found, in order.
  // Columns that expect several cards set max, because the limit is otherwise one.
  auto find = [&](const std::string& column) {
    AbilityTarget target;
    AbilityFactory::InitAbilityTarget(target, GameEngine::ParseLine(column, false));
    CardList found;
    Ability::FindTargets(*ability, target, found, {}, {}, false, false);
    std::vector<Card*> cards;
    for (const Ref<Card>& card : found) cards.push_back(card.Get());
    return cards;
  };
  using Cards = std::vector<Card*>;
  EXPECT_EQ(find("type=Attack,highest"), Cards{strong});
  // The poet's attack of 0 is lower than 3, yet it is not chosen: cards without attack take no
  // part in a best-of search.
  EXPECT_EQ(find("type=Attack,lowest"), Cards{fair});  // ties keep the earlier card
  EXPECT_EQ(find("type=Attack,minValue=3,maxValue=3,max=-1"), (Cards{fair, alsoFair}));
  EXPECT_EQ(find("type=Attack,minValue=4,max=-1"), Cards{strong});
  EXPECT_EQ(find("type=Order"), Cards{});  // ORDER needs a maxValue
  // Positions count from 0, where own stands, so 1 to 2 means strong and fair.
  EXPECT_EQ(find("type=Order,minValue=1,maxValue=2,max=-1"), (Cards{strong, fair}));
  // The searching card's position 0 plus the offset of 1 gives strong.
  EXPECT_EQ(find("type=Order,sameAsSelf,offset=1"), Cards{strong});
  // The order of the result matters too: mostRecent lists the later footman first.
  EXPECT_EQ(find("type=Infantry,max=-1,mostRecent"), (Cards{alsoFair, strong}));
  EXPECT_EQ(find("type=Any,max=2,excludeSelf,leastRecent"), (Cards{strong, fair}));
  EXPECT_EQ(find("type=Winning"), Cards{});
  EXPECT_EQ(find("type=Self"), Cards{own});
  EXPECT_EQ(find("type=Self,bothSides"), Cards{own});
  EXPECT_EQ(find("type=Self,enemy"), Cards{});
  EXPECT_EQ(find("type=Self,excludeSelf"), Cards{});

  strong->destroyed = true;  // a best-of pass passes over a destroyed card
  EXPECT_EQ(find("type=Attack,highest"), Cards{fair});
  // With the strong card destroyed and the rest at 0, no candidate is left.
  for (Card* card : {fair, alsoFair}) card->attack = 0;
  EXPECT_EQ(find("type=Attack,highest"), Cards{});  // nothing when no card has any attack
}

TEST_F(AbilityCycleTest, TheQueryOfAConditionRecordsAndCopiesNothing) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  // The footmen's attacks differ, so the copied value shows which of them it came from.
  scene.PlaceCard(scene.top, "footman", 4);
  scene.PlaceCard(scene.top, "footman", 2);
  Ability* ability =
      scene.Create(own, AbilityLine("GiveBuff", "Place", "type=Infantry,max=-1", "max=conditionCount", "a=copyFromCondition", ""));
  SubtractiveRandom before = MatchContext::Current().replayRandom;
  // ConditionHolds only answers. The recorded cards, the copied attack and the target limit must
  // stay as they were, since markers and tooltips may ask at any time.
  EXPECT_TRUE(ability->ConditionHolds({}));
  EXPECT_TRUE(DrawnSince(before, 0));
  EXPECT_TRUE(ability->currentConditionCards.empty());
  EXPECT_EQ(ability->value.attack, 0);
  EXPECT_EQ(ability->target.maxCount, 1);

  // ConditionExists gives the same answer but also stores its findings: two condition cards,
  // attack 2 from the footman placed last, and a target limit raised from 1 to 2 by
  // conditionCount.
  EXPECT_TRUE(ability->ConditionExists({}));
  EXPECT_EQ(ability->currentConditionCards.size(), 2u);
  EXPECT_EQ(ability->value.attack, 2);  // from the most recent condition card
  EXPECT_EQ(ability->target.maxCount, 2);

  // With absence the test is reversed: no mounted card is in play, so the condition holds.
  Ability* absent = scene.Create(own, AbilityLine("GiveBuff", "Place", "type=Mounted,absence", "", "", ""));
  EXPECT_TRUE(absent->ConditionHolds({}));
  // Asks for three infantry cards where only two stand.
  Ability* twoRiders = scene.Create(own, AbilityLine("GiveBuff", "Place", "type=Infantry,min=3", "", "", ""));
  EXPECT_FALSE(twoRiders->ConditionHolds({}));
  Ability* richer = scene.Create(own, AbilityLine("GiveBuff", "Place", "type=Richer", "", "", ""));
  scene.top->gold->Add(nullptr, 5);
  // The top player has 5 gold and the bottom player none.
  EXPECT_TRUE(richer->ConditionHolds({}));
  // enemyPlayer makes the range of 2 to 4 apply to the bottom player, whose 0 lies below it.
  Ability* gold = scene.Create(own, AbilityLine("GiveBuff", "Place", "type=Gold,minValue=2,maxValue=4,enemyPlayer", "", "", ""));
  EXPECT_FALSE(gold->ConditionHolds({}));
}

TEST_F(AbilityCycleTest, SecondaryHighlightsAreACopy) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Card* condition = scene.PlaceCard(scene.top, "footman");
  Card* target = scene.PlaceCard(scene.bottom, "rider");
  Ability* ability = scene.Create(own, AbilityLine("GiveBuff", "Place", "", "", "a1", "animateFromTarget"));
  ability->currentConditionCards = {condition};
  // The footman appears in both lists on purpose, to show that the combined result names it once,
  // with condition cards ahead of targets.
  ability->currentTargetCards = {target, condition};
  std::vector<Card*> cards = Ability::GetSecondaryFocusCards(*ability);
  EXPECT_EQ(cards, (std::vector<Card*>{condition, target}));
  // The ability's own list still has one entry; joining the targets to it directly would have left
  // more.
  EXPECT_EQ(ability->currentConditionCards.size(), 1u);
}

// ---- Gold, income and resources ----

TEST_F(AbilityCycleTest, GoldMovesNeverBelowZero) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  auto* gold = scene.Build<MoveGold>(own, AbilityLine("MoveGold", "Place", "", "type=Self", "g-5", ""));
  scene.top->gold->Add(nullptr, 3);
  // Takes 5 from a player who has 3, and the amount stops at 0 instead of reaching -2.
  gold->AnimateAndMoveGoldFromValue(Root(), {own});
  scene.Settle();
  EXPECT_EQ(scene.top->gold->amount(), 0);
  // A move of 0 must pass without changing anything.
  gold->value.gold = 0;
  gold->AnimateAndMoveGoldFromValue(Root(), {own});
  scene.Settle();
  EXPECT_EQ(scene.top->gold->amount(), 0);
  gold->value.gold = 4;
  // Sends the gold to the opponent. The amount is also saved on the card, where a hasSavedValue
  // ability can find it.
  gold->target.enemyPlayer = true;
  gold->AnimateAndMoveGoldFromValue(Root(), {own});
  scene.Settle();
  EXPECT_EQ(scene.bottom->gold->amount(), 4);
  EXPECT_EQ(own->savedAbilityValue, 4);
}

TEST_F(AbilityCycleTest, IncomeAndResourcesComeAndGo) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Ability* mine = scene.Create(own, AbilityLine("Generator", "Always", "", "type=Self", "i2,Iron,Gems", ""));
  ResourcePool& pool = *scene.top->resourcePool;
  // The last argument chooses the direction: false gives the income and the resources, true takes
  // them back.
  mine->AnimateAndMoveIncomeAndResourcesFromValue(Root(), {own}, false);
  scene.Settle();
  EXPECT_EQ(pool.GetIncome(), 2);
  EXPECT_EQ(pool.resources, (std::vector<std::string>{"Iron", "Gems"}));
  mine->AnimateAndMoveIncomeAndResourcesFromValue(Root(), {own}, true);
  scene.Settle();
  // Income and both resources must return to their starting state, so a repeated give and take
  // leaves nothing behind.
  EXPECT_EQ(pool.GetIncome(), 0);
  EXPECT_TRUE(pool.resources.empty());
}

// ---- Statistics ----

TEST_F(AbilityCycleTest, AbilitiesCountOncePerCardAndRound) {
  Card* card = scene.PlaceCard(scene.top, "footman");
  // Both abilities sit on one card and do not track targets, so both fire at each call. The count
  // can therefore stay at 1 only if it goes by card.
  scene.Create(card, AbilityLine("GiveBuff", "PreCombat", "", "type=Self", "a1", "doNotTrackTargets"));
  scene.Create(card, AbilityLine("GiveBuff", "PreCombat", "", "type=Self", "a1", "doNotTrackTargets"));
  Card* other = scene.PlaceCard(scene.bottom, "footman");
  scene.Create(other, AbilityLine("GiveBuff", "PreCombat", "", "type=Any", "a1", "doNotTrackTargets"));
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  // A second firing in the same round adds nothing for either player.
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_ABILITY_USED, scene.top), 1);
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_ABILITY_USED, scene.bottom), 1);
  // Clears only the note of which cards have counted. The total itself stays, so the next firing
  // takes the top player from 1 to 2.
  scene.engine->stats.ClearAbilityActivatedTracking();  // a new round
  scene.Fire(AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_ABILITY_USED, scene.top), 2);
}

}  // namespace
}  // namespace korvath
