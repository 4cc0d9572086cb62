/*
 * Turns one row of ability text into an Ability component on a card, and can check such a row
 * without building anything. Shared tables link the row's words to maker functions, enum values
 * and member pointers, so a word added to a table is known to reading and checking alike.
 * CreateAbility finds the kind, then fills target, value, trigger, condition and sequence between
 * Init and PostInit. Reading passes over or falls back on words it does not know, while
 * CheckAbilityLine reports them by column. Words handled by their own branch must be kept in step
 * in both places.
 */
#include "abilities/AbilityFactory.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "abilities/Ability.h"
#include "abilities/BlockAbility.h"
#include "abilities/DestroyCard.h"
#include "abilities/DiscardCard.h"
#include "abilities/DoNothing.h"
#include "abilities/Generator.h"
#include "abilities/GiveBuff.h"
#include "abilities/GiveShield.h"
#include "abilities/HasBuff.h"
#include "abilities/ModifyDamage.h"
#include "abilities/MoveGold.h"
#include "abilities/ReplaceCard.h"
#include "abilities/SetPlayerProperty.h"
#include "abilities/SwapCard.h"
#include "abilities/SwapStat.h"
#include "abilities/UndiscardCard.h"
#include "cards/Card.h"
#include "cards/ResourcePool.h"
#include "engine/GameEngine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {
namespace {

// ---- The language's words ----

using MakeKind = Ability* (*)(SceneObject& object);

// Gives each component class a plain function of the same shape, so that one table can hold the
// makers for different classes.
template <class Kind>
Ability* Make(SceneObject& object) {
  return object.AddComponent<Kind>();
}

// Removing is blocking without end: the same component as "BlockAbility", with permanent set
// before CreateAbility calls Init.
Ability* MakeRemoveAbility(SceneObject& object) {
  BlockAbility* ability = object.AddComponent<BlockAbility>();
  ability->permanent = true;
  return ability;
}

// The flag is a template argument because MakeKind is a plain function pointer and cannot carry
// data. Four keywords thus share one component class and differ in the flag that is switched on.
template <bool GiveShield::*flag>
Ability* MakeShield(SceneObject& object) {
  GiveShield* ability = object.AddComponent<GiveShield>();
  ability->*flag = true;
  return ability;
}

// Kind keywords, tried in this order.
const std::array<std::pair<std::string_view, MakeKind>, 19> kKinds{{
    {"GiveBuff", Make<GiveBuff>},
    {"HasBuff", Make<HasBuff>},
    {"Discard", Make<DiscardCard>},
    {"Undiscard", Make<UndiscardCard>},
    {"Destroy", Make<DestroyCard>},
    {"MoveGold", Make<MoveGold>},
    {"Generator", Make<Generator>},
    {"BlockAbility", Make<BlockAbility>},
    {"RemoveAbility", MakeRemoveAbility},
    {"Replace", Make<ReplaceCard>},
    {"SwapStat", Make<SwapStat>},
    {"SwapCard", Make<SwapCard>},
    {"GiveShield", MakeShield<&GiveShield::giveShield>},
    {"GiveAbilityBonus", MakeShield<&GiveShield::giveAbilityBonus>},
    {"GiveDamageMagnet", MakeShield<&GiveShield::giveDamageMagnet>},
    {"GiveUnbreakable", MakeShield<&GiveShield::giveUnbreakable>},
    {"ModifyDamage", Make<ModifyDamage>},
    {"DoNothing", Make<DoNothing>},
    {"SetPlayerProperty", Make<SetPlayerProperty>},
}};

// Used for the trigger column and for the abilityTrigger key of targets and conditions. Some words
// differ from their enum names, such as "Discarded" for DISCARD_PRE_RESOLUTION, so the words
// cannot be derived from the enum.
const std::array<std::pair<std::string_view, AbilityTrigger>, 17> kTriggers{{
    {"Place", AbilityTrigger::PLACE},
    {"PreCombat", AbilityTrigger::PRE_COMBAT},
    {"PostCombat", AbilityTrigger::POST_COMBAT},
    {"EndOfTurn", AbilityTrigger::END_OF_TURN},
    {"None", AbilityTrigger::NONE},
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
    {"", AbilityTrigger::NONE},
}};

// A type word that is not listed here is taken as the name of a card type. A misspelt entry
// therefore becomes a card type and is not reported by CheckTarget.
const std::array<std::pair<std::string_view, AbilityTargetType>, 11> kTargetTypes{{
    {"Self", AbilityTargetType::SELF},
    {"None", AbilityTargetType::NONE},
    {"Any", AbilityTargetType::ANY},
    {"Attack", AbilityTargetType::ATTACK},
    {"Culture", AbilityTargetType::CULTURE},
    {"Durability", AbilityTargetType::DURABILITY},
    {"Gold", AbilityTargetType::GOLD},
    {"Order", AbilityTargetType::ORDER},
    {"Winning", AbilityTargetType::WINNING},
    {"Losing", AbilityTargetType::LOSING},
    {"Richer", AbilityTargetType::RICHER},
}};

// The presence of the key is what counts: the flag is set to true whatever follows the "=", so
// "highest=false" also switches it on. The table serves the target and the condition column.
const std::array<std::pair<std::string_view, bool AbilityTarget::*>, 17> kTargetFlags{{
    {"highest", &AbilityTarget::highest},
    {"lowest", &AbilityTarget::lowest},
    {"sameAsSelf", &AbilityTarget::sameAsSelf},
    {"includeDiscarded", &AbilityTarget::includeDiscarded},
    {"onlyDiscarded", &AbilityTarget::onlyDiscarded},
    {"damaged", &AbilityTarget::damaged},
    {"attacker", &AbilityTarget::attacker},
    {"cultured", &AbilityTarget::cultured},
    {"absence", &AbilityTarget::absence},
    {"enemyPlayer", &AbilityTarget::enemyPlayer},
    {"fromTriggeringCard", &AbilityTarget::fromTriggeringCard},
    {"fromDrafted", &AbilityTarget::fromDrafted},
    {"excludeSelf", &AbilityTarget::excludeSelf},
    {"whenBought", &AbilityTarget::whenBought},
    {"unshielded", &AbilityTarget::unshielded},
    {"shielded", &AbilityTarget::shielded},
    {"excludeConditionCards", &AbilityTarget::excludeConditionCards},
}};

// Limits that need more than a plain assignment, "max" and "maxValue", have their own branches in
// InitAbilityTarget.
const std::array<std::pair<std::string_view, int32_t AbilityTarget::*>, 4> kTargetNumbers{{
    {"min", &AbilityTarget::minCount},
    {"maxEachTrigger", &AbilityTarget::maxEachTrigger},
    {"minValue", &AbilityTarget::minValue},
    {"offset", &AbilityTarget::offset},
}};

// As with target flags, the key alone sets the flag. "exclusive" and "switchTargetAndSelf" are
// left out because they fill a second field as well.
const std::array<std::pair<std::string_view, bool AbilitySequence::*>, 23> kSequenceFlags{{
    {"randomOrder", &AbilitySequence::randomOrder},
    {"hasSavedValue", &AbilitySequence::hasSavedValue},
    {"evenWhenDiscarded", &AbilitySequence::evenWhenDiscarded},
    {"animateFromCondition", &AbilitySequence::animateFromCondition},
    {"animateFromTarget", &AbilitySequence::animateFromTarget},
    {"skipAnimation", &AbilitySequence::skipAnimation},
    {"oncePerRound", &AbilitySequence::oncePerRound},
    {"whenBought", &AbilitySequence::whenBought},
    {"animateFromType", &AbilitySequence::animateFromType},
    {"oncePerBuy", &AbilitySequence::oncePerBuy},
    {"onceEver", &AbilitySequence::onceEver},
    {"isToggle", &AbilitySequence::isToggle},
    {"doNotTrackTargets", &AbilitySequence::doNotTrackTargets},
    {"clearInvalidTargets", &AbilitySequence::clearInvalidTargets},
    {"onlyDraftingTurns", &AbilitySequence::onlyDraftingTurns},
    {"onlyNonDraftingTurns", &AbilitySequence::onlyNonDraftingTurns},
    {"notWhenCityFull", &AbilitySequence::notWhenCityFull},
    {"onlyWhenCityFull", &AbilitySequence::onlyWhenCityFull},
    {"skipTargetUndoCheck", &AbilitySequence::skipTargetUndoCheck},
    {"canTriggerFromDraft", &AbilitySequence::canTriggerFromDraft},
    {"pauseBetween", &AbilitySequence::pauseBetween},
    {"conditionIsTarget", &AbilitySequence::conditionIsTarget},
    {"unblockable", &AbilitySequence::unblockable},
}};

const std::array<std::pair<std::string_view, int32_t AbilitySequence::*>, 2> kSequenceNumbers{{
    {"repeat", &AbilitySequence::repeat},
    {"after", &AbilitySequence::after},
}};

// The same letters stand for these stats in the value column, so a row uses one spelling for both.
const std::array<std::pair<std::string_view, StatType>, 4> kAnimateFromStats{{
    {"a", StatType::ATTACK}, {"c", StatType::CULTURE}, {"d", StatType::DURABILITY}, {"x", StatType::DAMAGE}}};

// Value tokens of the form "name=number" (no name is the beginning of another).
const std::array<std::pair<std::string_view, int32_t AbilityValue::*>, 4> kValueNumbers{{
    {"duration=", &AbilityValue::duration},
    {"divideValueBy=", &AbilityValue::divideValueBy},
    {"multiplyValueBy=", &AbilityValue::multiplyValueBy},
    {"randomAdd=", &AbilityValue::randomAdd},
}};
// These two stay out of the number table: custom keeps its text as it is, and the chance is a
// percentage that becomes a fraction.
constexpr std::string_view kCustom = "custom=";
constexpr std::string_view kRandomAddChance = "randomAddChance=";

// These must match the whole token, with nothing after them.
const std::array<std::pair<std::string_view, StatChangeType>, 3> kChangeTypes{{
    {"init", StatChangeType::INIT}, {"multiply", StatChangeType::MULTIPLY}, {"divide", StatChangeType::DIVIDE}}};

const std::array<std::pair<std::string_view, bool AbilityValue::*>, 5> kValueFlags{{
    {"negateValue", &AbilityValue::negateValue},
    {"animateZero", &AbilityValue::animateZero},
    {"isSteal", &AbilityValue::isSteal},
    {"isTransfer", &AbilityValue::isTransfer},
    {"chooseOneValue", &AbilityValue::chooseOneValue},
}};

// Splits a copy token into its first letter and the rest: "a=copyFromTarget" is the letter 'a'
// with the suffix "=copyFromTarget". Both must match, since one suffix can serve several letters.
struct CopySuffix {
  std::string_view suffix;
  char letter;
  bool AbilityValue::*copy;  // none: the letter's use flag alone
};

// Suffixes are compared in full, so "=copyFromCondition" does not catch "=copyFromConditionCount",
// and the order of the rows does not matter.
const std::array<CopySuffix, 12> kCopySuffixes{{
    {"=numTargets", 'a', &AbilityValue::copyAttackFromNumTargets},
    {"=copyFromCondition", 'a', &AbilityValue::copyAttackFromCondition},
    {"=copyFromCondition", 'c', &AbilityValue::copyCultureFromCondition},
    {"=copyFromCondition", 'd', &AbilityValue::copyDurabilityFromCondition},
    {"=copyFromConditionAttack", 'x', &AbilityValue::copyDamageFromConditionAttack},
    {"=copyFromConditionCount", 'g', &AbilityValue::copyGoldFromConditionCount},
    {"=copyFromTarget", 'a', &AbilityValue::copyAttackFromTarget},
    {"=copyFromTarget", 'c', &AbilityValue::copyCultureFromTarget},
    {"=copyFromTarget", 'd', &AbilityValue::copyDurabilityFromTarget},
    {"=copyFromTargetCulture", 'a', &AbilityValue::copyAttackFromTargetCulture},
    {"=copyFromTargetAttack", 'c', &AbilityValue::copyCultureFromTargetAttack},
    {"=savedValue", 'g', &AbilityValue::copyGoldFromSavedValue},
}};

// The first letters of amounts: gold, income, attack, culture, durability and damage, in the order
// g, i, a, c, d, x. They must agree with the switch in InitAbilityValue, and a resource whose name
// began with one of them would be read as an amount.
constexpr std::string_view kLetters = "giacdx";
constexpr std::string_view kRandomResource = "randomResource";

// ---- Helpers ----

template <class Table>
auto Find(const Table& table, std::string_view name) -> decltype(&table[0]) {
  // The result points into the table itself, so callers can use it without copying; nullptr means
  // the word is unknown.
  auto it = std::find_if(table.begin(), table.end(), [name](const auto& entry) { return entry.first == name; });
  return it == table.end() ? nullptr : &*it;
}

// A token's key (before the first "=") and value (between the first and the second "=").
std::pair<std::string_view, std::string_view> Split(std::string_view token) {
  // "max=3" gives "max" and "3", "a=b=c" gives "a" and "b", and a token without "=" is all key
  // with an empty value. Both parts are views into the token, so the token must outlive them.
  size_t first = token.find('=');
  if (first == std::string_view::npos) return {token, {}};
  std::string_view rest = token.substr(first + 1);
  return {token.substr(0, first), rest.substr(0, rest.find('='))};
}

// A decimal 32-bit integer with an optional sign, as the table's number reader takes it.
bool IsNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // One sign is allowed, so "-2" passes while "--2" and a lone "-" fail.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // A result of 0 is accepted only when the digits are all zeros: "000" passes, but digits that
  // Parse turns into 0 for another reason do not.
  return GameEngine::Parse(text) != 0 || text.find_first_not_of('0') == std::string_view::npos;
}

// A row shorter than the table reads as empty in its missing columns. The static string keeps the
// returned reference valid, and column must not be negative.
const std::string& Column(const std::vector<std::string>& line, int column) {
  static const std::string kEmpty;
  return column < static_cast<int>(line.size()) ? line[column] : kEmpty;
}

std::vector<std::string> Tokens(const std::vector<std::string>& line, int column) {
  return GameEngine::ParseLine(Column(line, column), false);
}

const CopySuffix* FindCopySuffix(char letter, std::string_view amount) {
  for (const CopySuffix& entry : kCopySuffixes)
    if (entry.letter == letter && entry.suffix == amount) return &entry;
  return nullptr;
}

bool IsResource(std::string_view name) {
  // The random resource is a word of its own, accepted besides the listed resources.
  return name == kRandomResource ||
         std::find(ResourcePool::ALL_RESOURCES.begin(), ResourcePool::ALL_RESOURCES.end(), name) !=
             ResourcePool::ALL_RESOURCES.end();
}

// Rows give chances as whole percentages: "25" becomes 0.25. Dividing by 100.0 and not by 100
// keeps the fraction.
double Percent(std::string_view text, const char* what) {
  double chance = GameEngine::Parse(text) / 100.0;
  Log::Debug(std::string(what) + " " + std::to_string(chance));
  return chance;
}

auto NumberToken(std::string_view token) -> decltype(&kValueNumbers[0]) {
  // The names in the table end in "=", so a token matches by its beginning and its number is what
  // Split returns as the value.
  auto it = std::find_if(kValueNumbers.begin(), kValueNumbers.end(),
                         [token](const auto& entry) { return token.starts_with(entry.first); });
  return it == kValueNumbers.end() ? nullptr : &*it;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// ---- Checks, one column at a time ----

void CheckTarget(const std::vector<std::string>& tokens, int column, std::vector<AbilityFactory::LineFault>& faults) {
  // The same check serves targets and conditions, so the column is passed in to tell the faults
  // apart. It goes on after a fault and reports each bad token.
  for (const std::string& token : tokens) {
    auto [key, value] = Split(token);
    auto bad = [&](const std::string& what) { faults.push_back({column, what + " in " + Quoted(token)}); };
    // These keys are accepted without looking at their value. For "type" that is needed because an
    // unlisted word is a legal card type.
    if (Find(kTargetFlags, key) || key == "type" || key == "enemy" || key == "bothSides" || key == "mostRecent" ||
        key == "leastRecent")
      continue;
    if (Find(kTargetNumbers, key) || key == "maxValue") {
      if (!IsNumber(value)) bad("not a number");
    } else if (key == "max") {
      // "max" takes a number or the word conditionCount, which InitAbilityTarget turns into a
      // limit that follows the number of condition cards.
      if (value != "conditionCount" && !IsNumber(value)) bad("not a number");
    } else if (key == "abilityTrigger") {
      // A bare abilityTrigger is a fault: the key has to name a trigger.
      if (value.empty() || !Find(kTriggers, value)) bad("unknown trigger");
    } else {
      bad("unknown key");
    }
  }
}

void CheckValue(const std::vector<std::string>& tokens, int column, std::vector<AbilityFactory::LineFault>& faults) {
  for (const std::string& token : tokens) {
    std::string_view text = token;
    auto bad = [&](const std::string& what) { faults.push_back({column, what + " in " + Quoted(token)}); };
    // Whole words are tested before first letters, in line with InitAbilityValue; otherwise "init"
    // would be checked as an income amount and "divide" as a durability amount.
    if (Find(kChangeTypes, text) || Find(kValueFlags, text) || text.starts_with(kCustom)) continue;
    if (NumberToken(text) || text.starts_with(kRandomAddChance)) {
      if (!IsNumber(Split(text).second)) bad("not a number");
      continue;
    }
    // Expects a token of at least one character. "a3" and "a-2" are amounts, "a=copyFromTarget" is
    // a copy, and "a=2" is a fault because "=2" is neither.
    if (kLetters.find(text.front()) != std::string_view::npos) {
      std::string_view amount = text.substr(1);
      if (!FindCopySuffix(text.front(), amount) && !IsNumber(amount)) bad("not an amount");
    } else if (!IsResource(text)) {
      bad("unknown resource");
    }
  }
}

void CheckSequence(const std::vector<std::string>& tokens, int column,
                   std::vector<AbilityFactory::LineFault>& faults) {
  for (const std::string& token : tokens) {
    auto [key, value] = Split(token);
    auto bad = [&](const std::string& what) { faults.push_back({column, what + " in " + Quoted(token)}); };
    // The value of "exclusive" is a free key, so there is nothing to check it against.
    if (Find(kSequenceFlags, key) || key == "exclusive" || key == "switchTargetAndSelf") continue;
    // "repeat" is also in kSequenceNumbers, so it has to be caught before that test to get its own
    // message.
    if (key == "repeat") {
      if (!IsNumber(value)) bad("a repeat without a count");
    } else if (Find(kSequenceNumbers, key) || key == "randomChance") {
      if (!IsNumber(value)) bad("not a number");
    } else if (key == "animateFromStat") {
      // The reader leaves the stat unchanged for an unknown letter, so this is where such a letter
      // comes to light.
      if (!Find(kAnimateFromStats, value)) bad("not a stat letter");
    } else {
      bad("unknown key");
    }
  }
}

}  // namespace

// ---- Building ----

void AbilityFactory::CreateAbility(Card& card, const std::vector<std::string>& lineData) {
  // An unknown kind adds nothing to the card and returns without a message. For a known one,
  // "repeat=2" on the card's first ability builds three in total: the two recursive calls find
  // more than one ability on the card and do not repeat again.
  auto kind = Find(kKinds, Column(lineData, KIND_COLUMN));
  if (!kind) return;
  Ability* ability = kind->second(card.gameObject());
  // Init comes before the columns are read and PostInit after them, so PostInit can rely on the
  // filled fields. Reading a column before Init would risk having its values reset.
  ability->Init();
  InitAbilityTarget(ability->target, Tokens(lineData, TARGET_COLUMN));
  InitAbilityValue(ability->value, Tokens(lineData, VALUE_COLUMN));
  ability->trigger = ParseAbilityTrigger(Column(lineData, TRIGGER_COLUMN));
  InitAbilityTarget(ability->condition, Tokens(lineData, CONDITION_COLUMN));
  InitAbilitySequence(ability->sequence, Tokens(lineData, SEQUENCE_COLUMN));
  ability->PostInit();
  // The card's first ability may ask for copies of itself; a copy never asks again.
  if (ability->sequence.repeat >= 1 && card.abilities.size() == 1)
    for (int i = 0; i < ability->sequence.repeat; ++i) CreateAbility(card, lineData);
}

void AbilityFactory::InitAbilityTarget(AbilityTarget& target, const std::vector<std::string>& targetValues) {
  // Unknown keys are passed over. The missing limits are settled after the loop, so they do not
  // depend on the order of the tokens.
  for (const std::string& token : targetValues) {
    auto [key, value] = Split(token);
    if (auto flag = Find(kTargetFlags, key)) {
      target.*(flag->second) = true;
    } else if (auto number = Find(kTargetNumbers, key)) {
      target.*(number->second) = GameEngine::Parse(value);
    } else if (key == "type") {
      auto type = Find(kTargetTypes, value);
      // "type=Self" selects the listed type, while an unlisted word gives CARD_TYPE and is itself
      // stored as cardType.
      target.type = type ? type->second : AbilityTargetType::CARD_TYPE;
      if (!type) target.cardType = value;
    } else if (key == "max") {
      if (value == "conditionCount") {
        // The limit per trigger is lifted here, because otherwise it would be filled from
        // maxCount, which is not the real limit in this case. A maxEachTrigger token later in the
        // row still replaces it.
        target.maxCountEqualsConditionCount = true;
        target.maxEachTrigger = AbilityTarget::NO_LIMIT;
      } else {
        target.maxCount = GameEngine::Parse(value);
      }
    } else if (key == "maxValue") {
      target.maxValue = GameEngine::Parse(value);
      // The flag records that the row itself asked for -1 as the upper limit.
      if (target.maxValue == -1) target.maxValueIsNegativeOne = true;
    } else if (key == "enemy") {
      target.side = AbilityTargetSide::ENEMIES;
    } else if (key == "bothSides") {
      target.side = AbilityTargetSide::BOTH;
    } else if (key == "mostRecent" || key == "leastRecent") {
      // Each of the two words sets both fields, so they exclude each other and the later one wins.
      target.mostRecent = key == "mostRecent";
      target.leastRecent = key == "leastRecent";
    } else if (key == "abilityTrigger") {
      target.abilityTrigger = ParseAbilityTrigger(std::string(value));
    }
  }
  // A missing maximum becomes the minimum, and a missing limit per trigger becomes the maximum, in
  // that order because the second builds on the first. "min=2" alone gives 2 for all three, and
  // "min=1" with "max=3" gives 3 per trigger.
  if (target.maxCount == AbilityTarget::UNSET) target.maxCount = target.minCount;
  if (target.maxEachTrigger == AbilityTarget::UNSET) target.maxEachTrigger = target.maxCount;
}

void AbilityFactory::InitAbilityValue(AbilityValue& value, const std::vector<std::string>& parseValues) {
  for (const std::string& token : parseValues) {
    std::string_view text = token;
    // Words and prefixes are tried before the first letter, because many begin with one: "isSteal"
    // would otherwise set income, "animateZero" attack and "custom=" culture. A new word needs a
    // place above the switch.
    if (auto change = Find(kChangeTypes, text)) {
      value.changeType = change->second;
      continue;
    }
    if (text.starts_with(kCustom)) {
      // Split stops at a second "=", so "custom=x=y" stores "x".
      value.custom = Split(text).second;
      continue;
    }
    if (text.starts_with(kRandomAddChance)) {
      value.randomAddChance = Percent(Split(text).second, "randomAddChance");
      continue;
    }
    if (auto number = NumberToken(text)) {
      value.*(number->second) = GameEngine::Parse(Split(text).second);
      continue;
    }
    if (auto flag = Find(kValueFlags, text)) {
      value.*(flag->second) = true;
      continue;
    }
    char letter = text.front();
    std::string_view amount = text.substr(1);
    // A copy token sets its copy flag and still goes through the switch, which sets the use flag
    // for attack, culture, durability and damage. The real amount comes later, when the value is
    // copied.
    if (const CopySuffix* copy = FindCopySuffix(letter, amount)) value.*(copy->copy) = true;
    int parsed = GameEngine::Parse(amount);
    switch (letter) {
      case 'g': value.gold = parsed; break;
      case 'i': value.income = parsed; break;
      // The use flag tells "a0" from a row without attack: the first still takes part with an
      // amount of 0. Gold and income have no such flag.
      case 'a':
        value.attack = parsed;
        value.useAttack = true;
        break;
      case 'c':
        value.culture = parsed;
        value.useCulture = true;
        break;
      case 'd':
        value.durability = parsed;
        value.useDurability = true;
        break;
      case 'x':
        value.damage = parsed;
        value.useDamage = true;
        break;
      // Whatever is left is kept whole as a resource name, without a check here; CheckValue
      // reports names that are not resources.
      default: value.resources.push_back(token);
    }
  }
}

void AbilityFactory::InitAbilitySequence(AbilitySequence& sequence, const std::vector<std::string>& sequenceValues) {
  for (const std::string& token : sequenceValues) {
    auto [key, value] = Split(token);
    if (auto flag = Find(kSequenceFlags, key)) {
      sequence.*(flag->second) = true;
    } else if (auto number = Find(kSequenceNumbers, key)) {
      sequence.*(number->second) = GameEngine::Parse(value);
    } else if (key == "exclusive") {
      sequence.exclusive = true;
      // Without "=" the key is empty, and the ability is marked exclusive all the same.
      sequence.exclusiveKey = value;
    } else if (key == "randomChance") {
      sequence.randomChance = Percent(value, "randomChance");
    } else if (key == "animateFromStat") {
      // An unknown letter leaves animateFromStat as it was, so the icon's start is then chosen by
      // the other rules.
      if (auto stat = Find(kAnimateFromStats, value)) sequence.animateFromStat = stat->second;
    } else if (key == "switchTargetAndSelf") {
      // Switching the sides also turns on the clearing of invalid targets, so a row need not name
      // clearInvalidTargets as well.
      sequence.switchTargetAndSelf = true;
      sequence.clearInvalidTargets = true;
    }
  }
}

AbilityTrigger AbilityFactory::ParseAbilityTrigger(const std::string& data) {
  // An unknown word becomes NONE without a message, so a misspelt trigger builds an ability with
  // no trigger.
  auto trigger = Find(kTriggers, data);
  return trigger ? trigger->second : AbilityTrigger::NONE;
}

// ---- Checking ----

std::vector<AbilityFactory::LineFault> AbilityFactory::CheckAbilityLine(const std::vector<std::string>& lineData) {
  // The check does not stop at the first fault: an unknown kind is noted and the other columns are
  // still examined. An empty list means that no fault was found.
  std::vector<LineFault> faults;
  const std::string& kind = Column(lineData, KIND_COLUMN);
  if (!Find(kKinds, kind)) faults.push_back({KIND_COLUMN, "unknown kind " + Quoted(kind)});
  const std::string& trigger = Column(lineData, TRIGGER_COLUMN);
  if (!Find(kTriggers, trigger)) faults.push_back({TRIGGER_COLUMN, "unknown trigger " + Quoted(trigger)});
  CheckTarget(Tokens(lineData, CONDITION_COLUMN), CONDITION_COLUMN, faults);
  CheckTarget(Tokens(lineData, TARGET_COLUMN), TARGET_COLUMN, faults);
  CheckValue(Tokens(lineData, VALUE_COLUMN), VALUE_COLUMN, faults);
  CheckSequence(Tokens(lineData, SEQUENCE_COLUMN), SEQUENCE_COLUMN, faults);
  // These two kinds also need values that fit together, which a check of single tokens cannot see,
  // so the other kinds are done here.
  if (kind != "SwapStat" && kind != "SetPlayerProperty") return faults;
  AbilityValue value;
  // The tokens are read into a scratch value by the same function that CreateAbility uses, so the
  // test sees what the ability would get.
  InitAbilityValue(value, Tokens(lineData, VALUE_COLUMN));
  // ParseCustom needs somewhere to put its results; here only its success matters, and both are
  // dropped.
  std::string property;
  bool word = false;
  if (kind == "SwapStat" &&
      (SwapStat::StatForCardOne(value) == StatType::NONE || SwapStat::StatForCardTwo(value) == StatType::NONE))
    faults.push_back({VALUE_COLUMN, "a swap that names no stat for one of its cards"});
  else if (kind == "SetPlayerProperty" && !SetPlayerProperty::ParseCustom(value.custom, property, word))
    faults.push_back({VALUE_COLUMN, "not a known property with true or false in " + Quoted(value.custom)});
  return faults;
}

}  // namespace korvath
