/*
 * Checks how the text columns of a card line become an Ability, from single tokens up to whole
 * table rows. The first tests feed one column at a time to the factory's readers through small
 * helpers, and later ones create complete abilities on a card to check the order of the steps and
 * the repeats. The last test goes through the table loader instead, which reports bad cells that
 * the readers quietly turn into a default. A new token therefore has to be known to both the
 * reader and the loader. Cards made here are released by the test that created them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "abilities/BlockAbility.h"
#include "abilities/DestroyCard.h"
#include "abilities/DiscardCard.h"
#include "abilities/DoNothing.h"
#include "abilities/Generator.h"
#include "abilities/GiveBuff.h"
#include "abilities/GiveShield.h"
#include "abilities/ModifyDamage.h"
#include "abilities/MoveGold.h"
#include "abilities/ReplaceCard.h"
#include "abilities/SetPlayerProperty.h"
#include "abilities/SwapCard.h"
#include "abilities/SwapStat.h"
#include "abilities/UndiscardCard.h"
#include "tests/abilities/AbilityScene.h"

namespace korvath {
namespace {

using testing::AbilityLine;
using testing::AbilityScene;

// Splits a column with the engine's own line parser, so that the readers below receive a list of
// tokens.
std::vector<std::string> Tokens(const std::string& column) { return GameEngine::ParseLine(column, false); }

// Starts from a default record, so what a test sees is the defaults plus whatever the reader set,
// including the values it fills in after the last token.
AbilityTarget Target(const std::string& column) {
  AbilityTarget target;
  AbilityFactory::InitAbilityTarget(target, Tokens(column));
  return target;
}

AbilityValue Value(const std::string& column) {
  AbilityValue value;
  AbilityFactory::InitAbilityValue(value, Tokens(column));
  return value;
}

AbilitySequence Sequence(const std::string& column) {
  AbilitySequence sequence;
  AbilityFactory::InitAbilitySequence(sequence, Tokens(column));
  return sequence;
}

// ---- Kinds and triggers ----

struct KindCase {
  // The kind cell as written in the table; the check on the resulting object and the expected
  // undoable flag follow it.
  const char* keyword;
  std::function<bool(Ability*)> made;
  bool undoable;
};

// Builds a check that the ability is a Kind and, if a flags function is given, that it passes that
// too. The null default makes an empty std::function, which is tested before the call. The cast
// also accepts classes derived from Kind. The lambda holds its own copy of flags, so it can
// outlive this call.
template <class Kind>
std::function<bool(Ability*)> Is(std::function<bool(Kind&)> flags = nullptr) {
  return [flags](Ability* ability) {
    Kind* kind = dynamic_cast<Kind*>(ability);
    return kind && (!flags || flags(*kind));
  };
}

// Four keywords share the GiveShield class and differ only in one flag, passed here as a pointer
// to member. The sum counts the flags that are set: GiveUnbreakable must give giveUnbreakable true
// and a sum of 1, so a keyword that set a second flag as well would reach 2 and fail.
std::function<bool(Ability*)> Shield(bool GiveShield::*flag) {
  return Is<GiveShield>([flag](GiveShield& shield) {
    int set = shield.giveShield + shield.giveAbilityBonus + shield.giveDamageMagnet + shield.giveUnbreakable;
    return shield.*flag && set == 1;
  });
}

TEST(AbilityFactoryTest, EachKindKeywordMakesItsKind) {
  AbilityScene scene;
  const KindCase cases[] = {
      {"GiveBuff", Is<GiveBuff>(), false},
      {"HasBuff", Is<HasBuff>(), true},
      {"Discard", Is<DiscardCard>(), false},
      {"Undiscard", Is<UndiscardCard>(), false},
      {"Destroy", Is<DestroyCard>(), false},
      {"MoveGold", Is<MoveGold>(), false},
      {"Generator", Is<Generator>(), true},
      {"BlockAbility", Is<BlockAbility>([](BlockAbility& block) { return !block.permanent; }), false},
      {"RemoveAbility", Is<BlockAbility>([](BlockAbility& block) { return block.permanent; }), false},
      {"Replace", Is<ReplaceCard>(), false},
      {"SwapStat", Is<SwapStat>(), false},
      {"SwapCard", Is<SwapCard>(), false},
      {"GiveShield", Shield(&GiveShield::giveShield), false},
      {"GiveAbilityBonus", Shield(&GiveShield::giveAbilityBonus), false},
      {"GiveDamageMagnet", Shield(&GiveShield::giveDamageMagnet), false},
      {"GiveUnbreakable", Shield(&GiveShield::giveUnbreakable), false},
      {"ModifyDamage", Is<ModifyDamage>(), false},
      {"DoNothing", Is<DoNothing>(), true},
      {"SetPlayerProperty", Is<SetPlayerProperty>(), true},
  };
  // Each keyword gets a new card, so the count of one ability below belongs to this keyword alone.
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.keyword);
    Card* card = scene.data->CreateCard("plain");
    Ability* ability = scene.Create(card, AbilityLine(c.keyword, "Place", "", "", "", ""));
    // ASSERT stops the test here, since the following lines dereference the pointer.
    ASSERT_NE(ability, nullptr);
    EXPECT_TRUE(c.made(ability));
    EXPECT_EQ(ability->undoable, c.undoable);
    // The suffix picks out BlockAbility and RemoveAbility. GiveAbilityBonus has the word in the
    // middle, so it is expected to answer false.
    EXPECT_EQ(ability->IsBlockAbility(), std::string(c.keyword).ends_with("Ability"));
    EXPECT_EQ(card->abilities.size(), 1u);
    card->Release();
  }
  Card* card = scene.data->CreateCard("plain");
  // Kind names are matched exactly: a wrong case, an empty cell or a leading space gives null.
  // Nothing may be added to the card either, so all four attempts can share one.
  for (const char* unknown : {"Foo", "givebuff", "", " GiveBuff"})
    EXPECT_EQ(scene.Create(card, AbilityLine(unknown, "Place", "", "", "", "")), nullptr) << unknown;
  EXPECT_TRUE(card->abilities.empty());
}

TEST(AbilityFactoryTest, TriggerNamesAreExact) {
  const std::pair<const char*, AbilityTrigger> cases[] = {
      {"Place", AbilityTrigger::PLACE},
      {"PreCombat", AbilityTrigger::PRE_COMBAT},
      {"PostCombat", AbilityTrigger::POST_COMBAT},
      {"EndOfTurn", AbilityTrigger::END_OF_TURN},
      {"Always", AbilityTrigger::ALWAYS},
      {"Discarded", AbilityTrigger::DISCARD_PRE_RESOLUTION},
      {"PreDestroyed", AbilityTrigger::PRE_DESTROYED},
      {"EachPlace", AbilityTrigger::EACH_PLACE},
      {"Damaged", AbilityTrigger::DAMAGED},
      {"PreDraft", AbilityTrigger::PRE_DRAFT},
      {"PostDraft", AbilityTrigger::POST_DRAFT},
      {"SelectDraft", AbilityTrigger::SELECT_DRAFT_CARD},
      {"PostMove", AbilityTrigger::POST_MOVE},
      {"PreSacrifice", AbilityTrigger::PRE_SACRIFICE},
      {"Conquer", AbilityTrigger::CONQUER},
      {"None", AbilityTrigger::NONE},
      {"", AbilityTrigger::NONE},
      {"place", AbilityTrigger::NONE},
      {"UndoAll", AbilityTrigger::NONE},
      {"PreScoring", AbilityTrigger::NONE},  // fired by the engine, but no name in the table
  };
  // A name that isn't known parses to NONE, the same result as the name None. The parser alone
  // can't tell a misspelling from a deliberate None; the loader makes that distinction.
  for (auto [name, trigger] : cases) EXPECT_EQ(AbilityFactory::ParseAbilityTrigger(name), trigger) << name;
}

// ---- Condition and target tokens ----

TEST(AbilityFactoryTest, TargetTokensAndTheirClosingRules) {
  // An empty column still goes through the closing rules, which turn the unset counts into 1.
  AbilityTarget plain = Target("");
  EXPECT_EQ(plain.type, AbilityTargetType::NONE);
  EXPECT_EQ(plain.side, AbilityTargetSide::ALLIES);
  EXPECT_EQ(plain.minCount, 1);
  EXPECT_EQ(plain.maxCount, 1);
  EXPECT_EQ(plain.maxEachTrigger, 1);
  EXPECT_EQ(plain.minValue, -1);
  EXPECT_EQ(plain.maxValue, -1);
  EXPECT_FALSE(plain.maxValueIsNegativeOne);
  EXPECT_EQ(AbilityTarget().maxCount, AbilityTarget::UNSET);  // only the factory fills it

  // Without a limit of its own, maxEachTrigger takes the value of max, here 3, while min stays at
  // 1.
  AbilityTarget infantry = Target("type=Infantry,max=3");
  EXPECT_EQ(infantry.type, AbilityTargetType::CARD_TYPE);
  EXPECT_EQ(infantry.cardType, "Infantry");
  EXPECT_EQ(infantry.minCount, 1);
  EXPECT_EQ(infantry.maxCount, 3);
  EXPECT_EQ(infantry.maxEachTrigger, 3);

  // The real maximum depends on the condition, so maxCount keeps the filled-in 1 and the flag
  // carries the meaning. The limit per trigger becomes -1, as it does for max=-1, and doesn't copy
  // that 1.
  AbilityTarget followsCondition = Target("max=conditionCount");
  EXPECT_TRUE(followsCondition.maxCountEqualsConditionCount);
  EXPECT_EQ(followsCondition.maxEachTrigger, -1);
  EXPECT_EQ(followsCondition.maxCount, 1);

  // A missing max is raised to min. With the usual 1 it would lie below the minimum of 2.
  AbilityTarget two = Target("min=2");
  EXPECT_EQ(two.maxCount, 2);
  EXPECT_EQ(two.maxEachTrigger, 2);
  AbilityTarget unlimited = Target("max=-1");
  EXPECT_EQ(unlimited.maxCount, -1);
  EXPECT_EQ(unlimited.maxEachTrigger, -1);
  // A limit per trigger that is written out wins over the copy of max.
  AbilityTarget perTrigger = Target("max=4,maxEachTrigger=1");
  EXPECT_EQ(perTrigger.maxCount, 4);
  EXPECT_EQ(perTrigger.maxEachTrigger, 1);

  // -1 is also the default of maxValue, so the number can't show whether it was written. The flag
  // is set only when the column asks for -1.
  EXPECT_TRUE(Target("maxValue=-1").maxValueIsNegativeOne);
  EXPECT_EQ(Target("maxValue=-1").maxValue, -1);
  AbilityTarget ranged = Target("type=Attack,minValue=2,maxValue=4");
  EXPECT_EQ(ranged.type, AbilityTargetType::ATTACK);
  EXPECT_EQ(ranged.minValue, 2);
  EXPECT_EQ(ranged.maxValue, 4);
  EXPECT_FALSE(ranged.maxValueIsNegativeOne);

  // The two orders exclude each other: the later token wins and clears the earlier one.
  AbilityTarget least = Target("mostRecent,leastRecent");
  EXPECT_TRUE(least.leastRecent);
  EXPECT_FALSE(least.mostRecent);
  AbilityTarget most = Target("leastRecent,mostRecent");
  EXPECT_TRUE(most.mostRecent);
  EXPECT_FALSE(most.leastRecent);

  EXPECT_EQ(Target("enemy").side, AbilityTargetSide::ENEMIES);
  EXPECT_EQ(Target("bothSides").side, AbilityTargetSide::BOTH);
  EXPECT_TRUE(Target("highest=0").highest);  // a flag is set whatever follows it
  EXPECT_EQ(Target("type=Self").type, AbilityTargetType::SELF);
  EXPECT_EQ(Target("type=Order,sameAsSelf,offset=1").offset, 1);
  // The key alone selects by card type, even when no type name follows it.
  EXPECT_EQ(Target("type=").type, AbilityTargetType::CARD_TYPE);
  EXPECT_EQ(Target("abilityTrigger=PostCombat").abilityTrigger, AbilityTrigger::POST_COMBAT);
  // An unknown trigger reads as NONE, just like a selector that names no trigger.
  EXPECT_EQ(Target("abilityTrigger=Foo").abilityTrigger, AbilityTrigger::NONE);
  EXPECT_EQ(Target("min=two").minCount, 0);  // the loader reports it; the reader takes 0
  AbilityTarget flags = Target("includeDiscarded,onlyDiscarded,fromTriggeringCard,excludeConditionCards,whenBought");
  EXPECT_TRUE(flags.includeDiscarded && flags.onlyDiscarded && flags.fromTriggeringCard &&
              flags.excludeConditionCards && flags.whenBought);
}

// ---- Value tokens ----

TEST(AbilityFactoryTest, ValueTokens) {
  // These defaults leave an amount unchanged: it is multiplied by 1, and a divisor of 0 means no
  // division.
  AbilityValue plain = Value("");
  EXPECT_TRUE(plain.resources.empty());
  EXPECT_EQ(plain.multiplyValueBy, 1);
  EXPECT_EQ(plain.divideValueBy, 0);
  EXPECT_EQ(plain.custom, "");
  EXPECT_EQ(plain.changeType, StatChangeType::ADD);
  EXPECT_EQ(plain.randomAddChance, 0.0);

  // A stat letter followed by a signed number sets the amount and marks that stat as used; the
  // other stats stay unmarked.
  AbilityValue buff = Value("a+2");
  EXPECT_EQ(buff.attack, 2);
  EXPECT_TRUE(buff.useAttack);
  EXPECT_FALSE(buff.useCulture);

  // Tokens that name resources are collected in the order they are written, and may stand beside
  // amounts such as i1.
  AbilityValue generator = Value("i1,Iron,Gems");
  EXPECT_EQ(generator.income, 1);
  EXPECT_EQ(generator.resources, (std::vector<std::string>{"Iron", "Gems"}));

  AbilityValue copied = Value("a=copyFromCondition,a3");
  EXPECT_TRUE(copied.copyAttackFromCondition);
  EXPECT_EQ(copied.attack, 3);  // the copy replaces it when the condition is checked
  // Not each stat has each copy form. Here x has no plain copyFromCondition, so the token is read
  // as an amount of 0 and still marks damage as used. The loader reports this cell as not being an
  // amount.
  AbilityValue unlisted = Value("x=copyFromCondition");
  EXPECT_FALSE(unlisted.copyDamageFromConditionAttack);
  EXPECT_TRUE(unlisted.useDamage);
  EXPECT_EQ(unlisted.damage, 0);
  EXPECT_TRUE(Value("x=copyFromConditionAttack").copyDamageFromConditionAttack);
  EXPECT_TRUE(Value("g=savedValue").copyGoldFromSavedValue);
  EXPECT_TRUE(Value("g=copyFromConditionCount").copyGoldFromConditionCount);
  // The letter before the equals sign is the stat that receives the value, and the end of the word
  // names the stat it is read from, so attack feeds culture here.
  AbilityValue crossed = Value("c=copyFromTargetAttack");
  EXPECT_TRUE(crossed.copyCultureFromTargetAttack && crossed.useCulture);

  // The chance is written in percent and stored as a fraction, so 25 becomes 0.25. The other
  // numbers are stored as written.
  AbilityValue chance = Value("d-1,randomAdd=1,randomAddChance=25,divideValueBy=2,multiplyValueBy=3");
  EXPECT_EQ(chance.durability, -1);
  EXPECT_EQ(chance.randomAdd, 1);
  EXPECT_DOUBLE_EQ(chance.randomAddChance, 0.25);
  EXPECT_EQ(chance.divideValueBy, 2);
  EXPECT_EQ(chance.multiplyValueBy, 3);

  EXPECT_EQ(Value("init").changeType, StatChangeType::INIT);
  EXPECT_EQ(Value("divide").changeType, StatChangeType::DIVIDE);
  EXPECT_EQ(Value("multiply").changeType, StatChangeType::MULTIPLY);
  // The custom text ends at a second equals sign, so "=x" is dropped.
  EXPECT_EQ(Value("custom=waste=x").custom, "waste");
  AbilityValue flags = Value("negateValue,animateZero,isSteal,isTransfer,chooseOneValue,g-3");
  EXPECT_TRUE(flags.negateValue && flags.animateZero && flags.isSteal && flags.isTransfer && flags.chooseOneValue);
  EXPECT_EQ(flags.gold, -3);
}

// ---- Sequence tokens ----

TEST(AbilityFactoryTest, SequenceTokens) {
  // Without a randomChance token the chance is 1.0, so an empty column doesn't make an ability
  // random.
  AbilitySequence plain = Sequence("");
  EXPECT_EQ(plain.randomChance, 1.0);
  EXPECT_EQ(plain.animateFromStat, StatType::NONE);
  EXPECT_EQ(plain.repeat, 0);

  // Percent again becomes a fraction. Text that isn't a number reads as 0 and gives a chance of
  // 0.0, not the default of 1.0.
  const std::pair<const char*, double> chances[] = {
      {"randomChance=25", 0.25}, {"randomChance=0", 0.0}, {"randomChance=100", 1.0}, {"randomChance=x", 0.0}};
  for (auto [column, chance] : chances) EXPECT_DOUBLE_EQ(Sequence(column).randomChance, chance) << column;

  // This one token sets two flags: the switch also turns on clearInvalidTargets.
  AbilitySequence switched = Sequence("switchTargetAndSelf");
  EXPECT_TRUE(switched.switchTargetAndSelf);
  EXPECT_TRUE(switched.clearInvalidTargets);
  // The key is optional. A bare exclusive sets the flag and leaves the key empty.
  AbilitySequence exclusive = Sequence("exclusive");
  EXPECT_TRUE(exclusive.exclusive);
  EXPECT_EQ(exclusive.exclusiveKey, "");
  EXPECT_EQ(Sequence("exclusive=smith").exclusiveKey, "smith");
  // The stat letters are those of the value column, so x stands for damage. An unknown letter
  // gives NONE.
  EXPECT_EQ(Sequence("animateFromStat=c").animateFromStat, StatType::CULTURE);
  EXPECT_EQ(Sequence("animateFromStat=x").animateFromStat, StatType::DAMAGE);
  EXPECT_EQ(Sequence("animateFromStat=q").animateFromStat, StatType::NONE);
  AbilitySequence numbers = Sequence("repeat=2,after=1,oncePerRound,unblockable");
  EXPECT_EQ(numbers.repeat, 2);
  EXPECT_EQ(numbers.after, 1);
  EXPECT_TRUE(numbers.oncePerRound && numbers.unblockable);
}

// ---- Whole lines ----

TEST(AbilityFactoryTest, ALineFillsItsAbilityInOrder) {
  AbilityScene scene;
  Card* card = scene.data->CreateCard("plain");
  // The line's columns are kind, trigger, condition, target, value and sequence. The condition and
  // the target name the same type on purpose, so the checks below can show that Init's excludeSelf
  // reaches only the condition.
  Ability* ability = scene.Create(
      card, AbilityLine("GiveBuff", "PreCombat", "type=Infantry,leastRecent", "type=Infantry,max=3", "a+2",
                        "randomChance=25"));
  ASSERT_NE(ability, nullptr);
  EXPECT_EQ(ability->trigger, AbilityTrigger::PRE_COMBAT);
  EXPECT_EQ(ability->target.cardType, "Infantry");
  EXPECT_EQ(ability->target.maxCount, 3);
  EXPECT_FALSE(ability->target.excludeSelf);
  EXPECT_EQ(ability->value.attack, 2);
  EXPECT_DOUBLE_EQ(ability->sequence.randomChance, 0.25);
  EXPECT_TRUE(ability->condition.excludeSelf);  // set by Init, before the columns
  EXPECT_TRUE(ability->condition.leastRecent);  // the column's order replaces Init's
  EXPECT_FALSE(ability->condition.mostRecent);
  // Create returns the very object the card holds, not a copy, so changes made through the pointer
  // are seen by the card.
  EXPECT_EQ(card->abilities.front().Get(), ability);

  // conditionIsTarget stands in the last column, yet it undoes what Init set on the condition.
  // That works only if PostInit runs after the columns have been read.
  Ability* together = scene.Create(card, AbilityLine("HasBuff", "Always", "type=Infantry", "", "", "conditionIsTarget"));
  EXPECT_FALSE(together->condition.excludeSelf);  // PostInit comes last
  EXPECT_FALSE(together->condition.mostRecent);
  card->Release();
}

TEST(AbilityFactoryTest, TheFirstAbilityRepeats) {
  AbilityScene scene;
  // Each pair is a repeat count and the resulting number of abilities. The original counts too, so
  // repeat=2 gives 3.
  const std::pair<int, size_t> cases[] = {{0, 1}, {1, 2}, {2, 3}, {5, 6}};
  for (auto [repeat, abilities] : cases) {
    Card* card = scene.data->CreateCard("plain");
    scene.Create(card, AbilityLine("GiveBuff", "Place", "", "type=Self", "a1", "repeat=" + std::to_string(repeat)));
    ASSERT_EQ(card->abilities.size(), abilities) << repeat;
    // Copies are whole abilities of their own: no record is shared.
    card->abilities.front()->value.attack = 9;
    // Changing the first ability must leave the last at 1. With repeat 0 the first and the last
    // are the same object, so the 9 shows in both.
    EXPECT_EQ(card->abilities.back()->value.attack, repeat ? 1 : 9);
    // The card already has an ability, so repeat=5 adds just one more.
    scene.Create(card, AbilityLine("GiveBuff", "Place", "", "type=Self", "a1", "repeat=5"));
    EXPECT_EQ(card->abilities.size(), abilities + 1);  // a later line never repeats
    card->Release();
  }
}

TEST(AbilityFactoryTest, CopiedAmountsAreScaledBeforeTheyAreUsed) {
  AbilityScene scene;
  Card* card = scene.data->CreateCard("plain");
  Ability* ability = scene.Create(card, AbilityLine("GiveBuff", "Place", "", "", "a1", ""));
  // The order is divide, multiply, negate, with division truncating toward zero. For 5 with
  // divisor 2 and factor 3, 5 / 2 gives 2 and 2 x 3 gives 6; multiplying first would give 7. For
  // 10 with divisor 3, factor 2 and negate, the steps are 3, 6 and -6. -7 halved gives -3, not -4,
  // and a divisor of 0 skips the division.
  struct {
    int divide, multiply;
    bool negate;
    int in, out;
  } cases[] = {{2, 1, false, 7, 3}, {2, 1, false, -7, -3}, {2, 1, false, 5, 2}, {2, 1, false, -5, -2},
               {2, 3, false, 5, 6}, {0, 1, false, 5, 5},   {0, 1, true, 5, -5}, {3, 2, true, 10, -6}};
  // One ability serves all cases, so each pass must set all three fields or a value from the case
  // before would leak in.
  for (auto c : cases) {
    ability->value.divideValueBy = c.divide;
    ability->value.multiplyValueBy = c.multiply;
    ability->value.negateValue = c.negate;
    // The adjustment changes its argument in place. Working on a copy keeps c.in intact for the
    // failure message.
    int v = c.in;
    ability->ApplyCopiedValueAdjustments(v);
    EXPECT_EQ(v, c.out) << c.in << " / " << c.divide << " x " << c.multiply;
  }
  card->Release();
}

// ---- The card table's loader ----

TEST(AbilityFactoryTest, BadAbilityCellsAreReportedAndTheirAbilityLeftOut) {
  // The column to spoil, the text put there and the fault the loader must name.
  struct Case {
    int column;
    std::string cell;
    std::string fault;
  };
  // Several of these cells are ones the readers accept without complaint, such as min=two, which
  // they take as 0. The loader is the place where such mistakes become visible.
  const Case cases[] = {
      {GameData::effectIndex, "GiveBuf", "unknown kind \"GiveBuf\""},
      {GameData::triggerIndex, "place", "unknown trigger \"place\""},
      {GameData::conditionIndex, "type=Infantry,foo=1", "unknown key in \"foo=1\""},
      {GameData::targetIndex, "min=two", "not a number in \"min=two\""},
      {GameData::targetIndex, "abilityTrigger=Later", "unknown trigger in \"abilityTrigger=Later\""},
      {GameData::valueIndex, "a2x", "not an amount in \"a2x\""},
      {GameData::valueIndex, "x=copyFromCondition", "not an amount in \"x=copyFromCondition\""},
      {GameData::valueIndex, "Silk", "unknown resource in \"Silk\""},
      {GameData::valueIndex, "randomAddChance=half", "not a number in \"randomAddChance=half\""},
      {GameData::sequenceIndex, "repeat", "a repeat without a count in \"repeat\""},
      {GameData::sequenceIndex, "repeat=", "a repeat without a count in \"repeat=\""},
      {GameData::sequenceIndex, "onceEvery", "unknown key in \"onceEvery\""},
      {GameData::sequenceIndex, "animateFromStat=z", "not a stat letter in \"animateFromStat=z\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    AbilityScene scene;
    // A sound row that serves twice: as the card's main row, and as the base of the second row,
    // where a single cell is spoiled. The report can then have only one cause.
    std::map<int, std::string> main{{GameData::effectIndex, "GiveBuff"}, {GameData::triggerIndex, "Place"},
                                    {GameData::targetIndex, "type=Self"}, {GameData::valueIndex, "a1"}};
    std::map<int, std::string> next = main;
    // The second row has "..." in place of a name and repeats the card's id.
    next[GameData::nameIndex] = "...";
    next[GameData::idIndex] = "odd";
    next[c.column] = c.cell;
    // Drops whatever was logged while the scene was set up, so the count below covers this load
    // alone.
    scene.logLines.clear();
    scene.data->LoadCardData(testing::Table({testing::CardRow("odd", "Arts", "Early", 0, main), testing::CardLine(next)}));
    // Exactly one report is expected for a bad cell. ASSERT also guards the access to the first
    // line below.
    ASSERT_EQ(scene.logLines.size(), 1u);
    // The row is counted within the card, so the spoiled one is row 2. The text is searched for
    // inside the log line, which may hold more around it.
    std::string report = "card odd, row 2, column " + std::to_string(c.column) + ": " + c.fault + "; the ability is left out";
    EXPECT_NE(scene.logLines[0].find(report), std::string::npos) << scene.logLines[0];
    Card* card = scene.data->CreateCard("odd");
    EXPECT_EQ(card->abilities.size(), 1u);  // the sound main row keeps its ability
    card->Release();
  }

  // The counterpart to the cases above: unusual but valid cells must log nothing. They include the
  // trigger None, a flag with a value, a count with a plus sign and a custom text with a second
  // equals sign.
  AbilityScene scene;
  scene.logLines.clear();
  std::map<int, std::string> sound{{GameData::effectIndex, "SwapStat"},   {GameData::triggerIndex, "None"},
                                   {GameData::conditionIndex, "type=Order,maxValue=-1,max=conditionCount,highest=0"},
                                   {GameData::valueIndex, "g=savedValue,i-1,randomResource,custom=a=b,init"},
                                   {GameData::sequenceIndex, "exclusive,repeat=+1,randomChance=50,animateFromStat=d"}};
  scene.data->LoadCardData(testing::Table({testing::CardRow("sound", "Arts", "Early", 0, sound)}));
  // gtest evaluates the streamed message only when the check fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(scene.logLines.empty()) << scene.logLines.front();
}

}  // namespace
}  // namespace korvath
