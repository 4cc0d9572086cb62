/*
 * Rolls card rarities, looks up science and reward values, works out how far a rival is from its
 * next level and shows the dialog for a level just reached. It also adds three commands to the
 * developer console. The constructor enters the object in two instance slots, through which the
 * console commands and the match reach it. No profile data is kept here: user() fetches the
 * profile from the menu controller at each call, and the level methods read a rival's experience
 * through it.
 */
#include "metagame/MetagameManager.h"

#include <cstddef>

#include "cards/GameData.h"
#include "cards/Rival.h"
#include "engine/GameResult.h"
#include "engine/LogError.h"
#include "metagame/QuestManager.h"
#include "metagame/RivalCard.h"
#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "presentation/CardEffects.h"
#include "presentation/DialogManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// The console offers these names, and the commands cast the paired number back to GameResult.
const std::vector<std::pair<std::string, int>> kResults = {
    {"WON", static_cast<int>(GameResult::WON)},
    {"LOST", static_cast<int>(GameResult::LOST)},
    {"TIED", static_cast<int>(GameResult::TIED)},
    {"FORFEIT", static_cast<int>(GameResult::FORFEIT)},
    {"OPPONENT_FORFEIT_EARLY", static_cast<int>(GameResult::OPPONENT_FORFEIT_EARLY)}};
// The numbers are cast to GameRewardType unchanged, so they have to agree with that enum's values.
const std::vector<std::pair<std::string, int>> kRewardTypes = {{"LOW", 0}, {"MEDIUM", 1}, {"HIGH", 2}};

}  // namespace

MetagameManager::MetagameManager() {
  instance = this;
  // The second slot serves code that knows only the engine's MatchMetagame interface; it leads to
  // the same object.
  MatchMetagame::instance = this;
}

MetagameManager::~MetagameManager() {
  // A slot is cleared only while it still holds this object, so destroying an old manager does not
  // wipe out a newer one that has already entered itself.
  if (instance == this) instance = nullptr;
  if (MatchMetagame::instance == this) MatchMetagame::instance = nullptr;
}

void MetagameManager::Awake() {
  DevConsole* console = DevConsole::Current();
  if (!console) return;
  auto add = [console](const char* name, const char* help, std::vector<ConsoleArg> args, bool cheat,
                       std::function<void(const ConsoleArgs&)> run) {
    // A name that is already registered is left alone, so a second manager's Awake changes
    // nothing. That works because the commands capture no object and look up instance when they
    // run.
    if (!console->Has(name)) console->Register({name, help, std::move(args), cheat, std::move(run)});
  };
  add("UnlockAllCardsCheat", "every card counts as unlocked", {}, true, [](const ConsoleArgs&) {
    if (instance) instance->UnlockAllCardsCheat();
  });
  add("HandleGameOver", "end the match with a result", {ConsoleArg::Enum("result", kResults), ConsoleArg::String("otherPlayerName")},
      true, [](const ConsoleArgs& args) {
        if (instance) instance->HandleGameOver(static_cast<GameResult>(args.Int("result")), args.String("otherPlayerName"));
      });
  add("HandleGameOverDialogClose", "show the reward display",
      {ConsoleArg::String("rewardMessage"), ConsoleArg::Int("coinsWon"), ConsoleArg::Bool("showRewardSelector"),
       ConsoleArg::Enum("result", kResults), ConsoleArg::Enum("rewardType", kRewardTypes)},
      true, [](const ConsoleArgs& args) {
        if (instance)
          instance->HandleGameOverDialogClose(args.String("rewardMessage"), args.Int("coinsWon"),
                                              args.Bool("showRewardSelector"), static_cast<GameResult>(args.Int("result")),
                                              static_cast<GameRewardType>(args.Int("rewardType")));
      });
}

// Hands out a reference to the menu controller's own profile, not a copy, so a change made through
// it lands there.
User& MetagameManager::user() const {
  if (!MainMenuManager::instance) LogError::Log("the metagame needs the menu controller's profile", true);
  return MainMenuManager::instance->user;
}

int MetagameManager::ScienceGain(RarityEnum rarity) {
  const size_t index = static_cast<size_t>(rarity) - 1;  // the table starts at the common cards
  // An epic card has rarity 3, so index 2 and 250 science. For rarity 0 the unsigned index would
  // wrap to a huge number, but the comparison with the starter rarity stops that first, and the
  // size check covers values past the table's end.
  return rarity > RarityEnum::RARITY_STARTER_CARD && index < scienceGainPerRarity.size() ? scienceGainPerRarity[index] : 0;
}

const std::array<int, 3>& MetagameManager::GameRewards(GameRewardType rewardType) {
  switch (rewardType) {
    case GameRewardType::MEDIUM: return gameRewardsMedium;
    case GameRewardType::HIGH: return gameRewardsHigh;
    default: return gameRewardsLow;
  }
}

void MetagameManager::HandleRulesViewed() {
  // The call made at the end of a match passes the game type, the rival and the purchased cards in
  // these places; viewing the rules has none of them, and counts as 1.
  if (QuestManager::instance)
    QuestManager::instance->UpdateQuestProgress(Quest::QuestType::ViewRules, std::nullopt, "", std::nullopt, 1, false);
}

/* DROPS */

RarityEnum MetagameManager::GetRandomCardDrop() {
  float r = Random::value();
  // Each chance the roll exceeds is taken off before the next is tried: 0.80 is above 0.75, which
  // leaves 0.05, and that is within the 0.10 of the second entry, so the result is rarity 2.
  for (std::size_t i = 0; i < chancePerRarity.size(); ++i) {
    if (r <= chancePerRarity[i]) return static_cast<RarityEnum>(i + 1);
    r -= chancePerRarity[i];
  }
  // As the chances add up to 1, this is reached only when rounding leaves a rest above the last
  // one.
  return RarityEnum::RARITY_COMMON_CARD;
}

RarityEnum MetagameManager::GetRandomEpicCardDrop() {
  const float epicCard = chancePerRarity[2], epicRival = chancePerRarity[4];
  // The roll covers just the two epic chances, 0.01 + 0.02, so up to 0.01 is the card and the rest
  // the rival. Changing either table entry shifts this ratio too.
  float r = Random::Range(0.0f, epicCard + epicRival);
  if (r <= epicCard) return RarityEnum::RARITY_EPIC_CARD;
  return RarityEnum::RARITY_EPIC_RIVAL;
}

RarityEnum MetagameManager::GetRandomCardDropExcludingRivalCards() {
  RarityEnum rarity = GetRandomCardDrop();
  // Rolling again keeps the other rarities in proportion: common has 0.75 of the remaining 0.86,
  // about 87 in 100. Roughly one roll in seven is repeated.
  while (rarity == RarityEnum::RARITY_RARE_RIVAL || rarity == RarityEnum::RARITY_EPIC_RIVAL)
    rarity = GetRandomCardDrop();
  return rarity;
}

/* RIVAL PROGRESSION */

int MetagameManager::GetXPNeededForNextLevel(const std::string& rivalID) const {
  const User::RivalData* found = user().FindRivalData(rivalID);
  // A rival without a record in the profile counts as having no experience.
  int xp = found ? found->xp : 0;
  for (int level = 0; level < static_cast<int>(xpPerRivalLevel.size()); ++level) {
    int threshold = user().GetXPNeededForLevel(rivalID, level);
    // The first threshold above xp is the next level, which relies on thresholds that rise with
    // the level. With thresholds of 10 and 30, say, 12 xp gives 18; exactly 10 xp counts as having
    // reached the first and gives 20.
    if (threshold > xp) return threshold - xp;
  }
  return -1;
}

Dialog* MetagameManager::ShowRivalLevelUpIfNecessary(const std::string& rivalID, int xpAfterAdd) {
  int level = 0;
  // Only an exact hit counts; an xp value between two thresholds shows no dialog. The loop counts
  // levels from 1 while GetXPNeededForLevel counts from 0, and if two levels shared a threshold,
  // the higher would win.
  for (int i = 1; i <= static_cast<int>(xpPerRivalLevel.size()); ++i)
    if (xpAfterAdd == user().GetXPNeededForLevel(rivalID, i - 1)) level = i;
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
  // An unknown rival or a missing dialog manager ends like no level reached, so callers must
  // expect a null pointer.
  if (level == 0 || !rival || !DialogManager::instance) {
    Log::Debug("MetagameManager ShowRivalLevelUpIfNecessary rival: " + rivalID + " at xp: " + std::to_string(xpAfterAdd));
    return nullptr;
  }
  SceneObject* cardObject = CreateRivalCard(rivalID, nullptr);
  RivalCard* card = cardObject->GetComponent<RivalCard>();
  CardEffects* effects = cardObject->GetComponent<CardEffects>();
  if (card) card->SetLevel(level);
  if (effects) effects->SetCardBackImageActive(false, "", std::nullopt);
  // Level 1 is the unlocking itself, with a title of its own and no content text; higher levels
  // report the number of slots.
  std::string title = level == 1 ? rival->rivalName + " is unlocked!" : "New Card Slot Unlocked!";
  std::string content =
      level == 1 ? "" : rival->rivalName + " now has " + std::to_string(level) + " card slots unlocked.";
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("UnlockRivalSlot", level, rivalID, "");
  // The card may be gone by the time the dialog's callback runs. The Ref then gives null, where a
  // raw pointer would dangle.
  Ref<CardEffects> burst(effects);
  Dialog* dialog = DialogManager::instance->Show(title, content, std::nullopt, "Okay", std::nullopt, std::nullopt,
                                                 cardObject, false, [burst](Dialog*) {
                                                   if (CardEffects* card = burst.Get()) {
                                                     card->Explode();
                                                     card->GlowBurst(false);
                                                   }
                                                 });
  dialog->SetBackgroundActive(false);
  dialog->SetTitleTextColor(Color::White());
  dialog->SetContentTextColor(Color::White());
  // CreateRivalCard refreshed the card before its level was set, so it is refreshed once more.
  if (card) card->RefreshUI();
  return dialog;
}

SceneObject* MetagameManager::CreateRivalCard(const std::string& rivalID, SceneObject* parent) {
  SceneObject* object = runtime().Instantiate(rivalCardTemplate, parent);
  if (parent) object->SetLocalPosition({0, 0});
  RivalCard* card = object->GetComponent<RivalCard>();
  if (!card) LogError::Log("the rival card template has no RivalCard", true);
  card->SetRivalID(rivalID);
  card->RefreshUI();
  return object;
}

}  // namespace korvath
