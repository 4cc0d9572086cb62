// The metagame at both ends of a match: the start's abandon, the end's bookings, the statistics
// dialog, the reward display and the way back to the menus, each stage started by the last.
#include <memory>

#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "metagame/AllianceManager.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "scripted/CampaignLevel.h"
#include "scripted/TutorialManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "services/UserStatsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// Without a metrics manager the type is -1, for which IsCoinEarningGame finds no reward.
int GameType() { return MetricsManager::instance ? MetricsManager::instance->GetGameType() : -1; }

void BookLadder(const UserStatsManager::Booking& booking) {
  if (UserStatsManager::instance) UserStatsManager::instance->UpdateUserStats(booking);
}

void CloseSavingDialog(const Ref<Dialog>& saving) {
  // The dialog may be gone when the answer comes, and ShowSavingDialog returns an empty Ref
  // without a dialog manager; in both cases there is nothing to close.
  if (Dialog* dialog = saving.Get()) dialog->Close();
}

Ref<Dialog> ShowSavingDialog() {
  return DialogManager::instance ? Ref<Dialog>(DialogManager::instance->ShowSavingDialog(false, false)) : Ref<Dialog>();
}

void PlayFanfare() {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipTrumpetFanfare);
}

void WhiteTexts(Dialog& dialog) {
  dialog.SetBackgroundActive(false);
  dialog.SetTitleTextColor(Color::White());
  dialog.SetContentTextColor(Color::White());
}

}  // namespace

/* MATCH START */

bool MetagameManager::IsMultiplayerGameForRewards() {
  // Games against a friend are left out. The fake online type counts like a real online match, so
  // it goes through the ladder's start booking and the alliance's win as well.
  int type = GameType();
  return type == MetricsManager::GAME_TYPE_MATCH_MP || type == MetricsManager::GAME_TYPE_FAKE_MP;
}

void MetagameManager::HandleGameStart() {
  // Counts as abandoned until the end takes it back; a forfeit leaves it standing.
  if (IsMultiplayerGameForRewards()) BookLadder(UserStatsManager::StartBooking());
}

/* MATCH END */

void MetagameManager::HandleGameOver(GameResult result, const std::string& otherPlayerName) {
  // The end of a match is a chain: the record is booked, a campaign level has its say, rewards and
  // quests are worked out, and the statistics are shown. Each stage is started by the callback of
  // the one before, so a callback that does not run stops the way back to the menu.
  if (GameEngine::instance) GameEngine::instance->StopTimer(false);
  // A tutorial branches off before BookPlayedMatch: no record of it is booked, and its reward has
  // a path of its own.
  if (TutorialManager::instance && TutorialManager::instance->inTutorial()) {
    // The callbacks here can run after this component has been destroyed, so they hold a Ref and
    // test it instead of capturing this.
    Ref<MetagameManager> self(this);
    AnimationManager::AddAction([self](PendingAction*) {
      if (self) self->ShowTutorialReward();
    }, AnimationManager::GetNewRootAction());
    return;
  }
  Ref<MetagameManager> self(this);
  BookPlayedMatch(result, [self, result, otherPlayerName] {
    if (!self) return;
    // A campaign level receives the result first and decides through its callback when the rewards
    // follow; without one they follow at once.
    if (const MatchLevel* level = GameEngine::instance ? GameEngine::instance->campaignLevel : nullptr) {
      level->HandleGameOver(result, [self, result, otherPlayerName] {
        if (self) self->CalculateRewardsAndQuestProgress(result, otherPlayerName);
      });
      return;
    }
    self->CalculateRewardsAndQuestProgress(result, otherPlayerName);
  });
}

void MetagameManager::BookPlayedMatch(GameResult result, std::function<void()> then) {
  GameEngine* engine = GameEngine::instance;
  MainMenuManager* menu = MainMenuManager::instance;
  const int gameType = GameType();
  // Whatever is not booked must still call then, or the match's end would stall here. That goes
  // for a replay, for a missing engine or menu, and for game types numbered below the hard
  // computer game.
  if (!engine || !menu || menu->fromReplay || gameType < MetricsManager::GAME_TYPE_SOLO_HARD) return then();
  Player* remote = engine->GetRemotePlayer();
  // The other player can be missing, which counts as not having left.
  OfflineMatch played{gameType, GameRewardSelector::ResultWord(result, remote && remote->leftGame),
                      engine->replayLog.Record().ToJson()};
  // An online match is booked only on its ticket; without one it falls through to then with
  // nothing booked. The callback does not look at the server's answer, so the flow goes on after a
  // failed booking too.
  if (!menu->isOffline && !matchTicket.empty() && BackendClient::instance) {
    Ref<Dialog> saving = ShowSavingDialog();
    BackendClient::instance->BookMatch(matchTicket, gameType, played.result, played.record, [saving, then](bool) {
      CloseSavingDialog(saving);
      then();
    });
    return;
  }
  // Offline, the matches that pay (against the computer, a campaign level, pass and play) wait
  // for the merge with their records.
  const bool paysOffline = gameType == MetricsManager::GAME_TYPE_SOLO_HARD || gameType == MetricsManager::GAME_TYPE_SOLO_NORMAL ||
                           gameType == MetricsManager::GAME_TYPE_CAMPAIGN || gameType == MetricsManager::GAME_TYPE_FRIEND_MP_LOCAL;
  // The record is moved into the storage here, so this has to stay the last use of played.
  if (menu->isOffline && paysOffline && LocalStorageManager::instance)
    LocalStorageManager::instance->KeepOfflineMatch(std::move(played));
  then();
}

// The first completion pays 50 coins, booked by the server; shown only once booked. A failed
// booking keeps the reward pending.
void MetagameManager::ShowTutorialReward() {
  TutorialManager& tutorials = *TutorialManager::instance;
  Tutorial* tutorial = tutorials.GetCurrentTutorial();
  if (!tutorials.hasPendingReward || !tutorial || !BackendClient::instance) {
    // With nothing to claim, the pending mark is dropped and the display is entered with 0 coins
    // and no selector, which takes HandleGameOverDialogClose directly to its last step.
    tutorials.hasPendingReward = false;
    HandleGameOverDialogClose("", 0, false, GameResult::WON, GameRewardType::LOW);
    return;
  }
  Ref<Dialog> saving = ShowSavingDialog();
  Ref<MetagameManager> self(this);
  BackendClient::instance->ClaimTutorialReward(tutorial->id, [self, saving](bool success, int granted) {
    CloseSavingDialog(saving);
    if (!self) return;
    // A success that granted 0 coins does not count as booked: the mark stays and no chest is
    // shown.
    bool booked = success && granted > 0;
    // The tutorial manager is looked up afresh, since it may have gone while the request was under
    // way.
    if (booked && TutorialManager::instance) TutorialManager::instance->hasPendingReward = false;
    self->HandleGameOverDialogClose("", booked ? granted : 0, false, GameResult::WON, GameRewardType::LOW);
  });
}

void MetagameManager::CalculateRewardsAndQuestProgress(GameResult result, const std::string& otherPlayerName) {
  GameRewardType rewardType = GameRewardType::LOW;
  std::string rewardMessage;
  // Also fills rewardType and rewardMessage. Its result travels on through the statistics dialog
  // and decides whether the reward selector opens.
  bool earnCoins = IsCoinEarningGame(result, rewardType, rewardMessage);
  bool forLadder = IsMultiplayerGameForRewards();
  bool forAlliance = forLadder;
  GameEngine* engine = GameEngine::instance;
  Player* local = engine ? engine->GetLocalPlayer() : nullptr;
  Player* remote = engine ? engine->GetRemotePlayer() : nullptr;

  std::string title;
  switch (result) {
    case GameResult::WON:
      title = std::string("You Won!") + (remote && remote->leftGame ? " (Forfeit)" : "");
      // The alliance hears of won ladder matches only; the other results leave it alone.
      if (forAlliance && AllianceManager::instance) AllianceManager::instance->AllianceUpdateWin();
      break;
    case GameResult::LOST: title = otherPlayerName + " Won"; break;
    case GameResult::TIED: title = "Tie Game!"; break;
    case GameResult::FORFEIT: title = "You Forfeit"; break;
    case GameResult::OPPONENT_FORFEIT_EARLY: title = "Opponent Left Early"; break;
  }
  // The server booked the ladder's outcome from the match's record; the month is read back.
  if (forLadder && UserStatsManager::instance) UserStatsManager::instance->GetUserStats({UserStatsManager::MONTH_TYPE_CURRENT});
  // Set after a match with any result, forfeits included. Once the profile has the flag, later
  // matches send nothing.
  if (!user().HasFlag(User::USERFLAG_FULL_LOADOUT) && BackendClient::instance)
    BackendClient::instance->AddFlag(User::USERFLAG_FULL_LOADOUT, nullptr, false);

  bool questChanged = false;
  if (QuestManager* quests = QuestManager::instance; quests && local) {
    int gameType = GameType();
    auto progress = [&](Quest::QuestType type, int amount) {
      // The |= evaluates the update on every call, where || would skip the remaining quest types
      // after the first change.
      questChanged |= quests->UpdateQuestProgress(type, gameType, local->rivalID, local->purchasedCards, amount, true);
    };
    if (result == GameResult::WON) progress(Quest::QuestType::WinGame, 1);
    // A win is reported twice, as WinGame above and as CompleteGame below. A forfeit by either
    // side as its own result reports nothing, so leaving a match does not advance a quest.
    if (result == GameResult::WON || result == GameResult::LOST || result == GameResult::TIED) {
      // The engine is known to exist here, because local was obtained from it.
      const GameStats& stats = engine->stats;
      progress(Quest::QuestType::EarnCultureVP, stats.GetStat(GameStats::STAT_CULTURE_VP, local));
      progress(Quest::QuestType::EarnConquestVP, stats.GetStat(GameStats::STAT_CONQUEST_VP, local));
      progress(Quest::QuestType::KnockoutEnemies, stats.GetStat(GameStats::STAT_KNOCK_OUT, local));
      progress(Quest::QuestType::ActivateAbilities, stats.GetStat(GameStats::STAT_ABILITY_USED, local));
      progress(Quest::QuestType::CompleteGame, 1);
    }
  }
  // Only a changed quest needs saving; otherwise the statistics follow without a wait.
  if (!questChanged) return ShowStatsDialog(title, rewardMessage, earnCoins, result, rewardType);
  Ref<Dialog> saving = ShowSavingDialog();
  Ref<MetagameManager> self(this);
  // The lambda copies the title, the message and the reward values, because this function has
  // returned by the time the answer comes. The statistics are shown whether or not the save
  // succeeded.
  QuestManager::instance->SaveCurrentQuests(std::nullopt, std::nullopt, std::nullopt,
                                            [=](bool) {
                                              CloseSavingDialog(saving);
                                              if (self) self->ShowStatsDialog(title, rewardMessage, earnCoins, result, rewardType);
                                            });
}

void MetagameManager::ShowStatsDialog(const std::string& title, const std::string& rewardMessage, bool earnCoins,
                                      GameResult result, GameRewardType rewardType) {
  // Acts as if the dialog had been shown and closed at once. HandleGameOverDialogClose finds no
  // dialog manager either, so it shows neither chest nor selector and goes on to the end of the
  // display.
  if (!DialogManager::instance) return HandleGameOverDialogClose(rewardMessage, 0, earnCoins, result, rewardType);
  DialogManager::instance->ShowGameStatsDialog(title, rewardMessage, "Okay", 0, earnCoins, result, rewardType);
}

bool MetagameManager::IsCoinEarningGame(GameResult result, GameRewardType& rewardType, std::string& message) {
  // Both outputs are reset first, so the early returns leave the low tier and no text from a
  // caller's earlier use.
  message = "";
  rewardType = GameRewardType::LOW;
  int type = GameType();
  // The two ways of leaving are settled before the reward tiers, so they pay nothing in any game
  // type; here the type only picks the wording.
  if (result == GameResult::OPPONENT_FORFEIT_EARLY) {
    message = type == MetricsManager::GAME_TYPE_FRIEND_MP ? "Friend left before final round, no rewards."
                                                          : "Opponent left before first turn, no rewards.";
    return false;
  }
  if (result == GameResult::FORFEIT) {
    message = "Stay until start of Final Round to earn rewards!";
    return false;
  }
  bool won = result == GameResult::WON;
  bool lostOrTied = result == GameResult::LOST || result == GameResult::TIED;
  std::string played = GetResultText(result) + " " + GetOppString(type);
  // These types pay one tier less than types 1 to 3 below: a win is medium instead of high, and a
  // loss or tie low instead of medium.
  if (type == 4 || type == 5 || type == 6) {
    if (won) {
      rewardType = GameRewardType::MEDIUM;
      message = played + " = Medium Reward!\nTry Hard Computer for higher rewards!";
      return true;
    }
    // The tier is not set here because it is still LOW from the reset at the top.
    if (lostOrTied) {
      message = played + " = Low Reward\nTry Hard Computer for higher rewards!";
      return true;
    }
  }
  if (type == 1 || type == 2 || type == 3) {
    if (won) {
      rewardType = GameRewardType::HIGH;
      message = played + " = High Reward!";
      return true;
    }
    if (lostOrTied) {
      rewardType = GameRewardType::MEDIUM;
      message = played + " = Medium Reward";
      return true;
    }
  }
  // Left for types outside 1 to 6, the -1 of a missing metrics manager among them. The message
  // stays empty.
  return false;
}

std::string MetagameManager::GetOppString(int gameType) {
  switch (gameType) {
    case MetricsManager::GAME_TYPE_TUTORIAL: return "vs Tutorial";
    case MetricsManager::GAME_TYPE_SOLO_HARD: return "vs Hard Computer";
    case MetricsManager::GAME_TYPE_MATCH_MP:
    case MetricsManager::GAME_TYPE_FAKE_MP: return "vs Anyone";  // the disguised game is named like an online one
    case MetricsManager::GAME_TYPE_FRIEND_MP: return "vs Friend";
    case MetricsManager::GAME_TYPE_SOLO_NORMAL: return "vs Normal Computer";
    case MetricsManager::GAME_TYPE_CAMPAIGN: return "vs Challenge";
    default: return "";
  }
}

std::string MetagameManager::GetResultText(GameResult result) {
  switch (result) {
    case GameResult::WON: return "Won";
    case GameResult::LOST: return "Lost";
    case GameResult::TIED: return "Tied";
    case GameResult::FORFEIT: return "Left";
    case GameResult::OPPONENT_FORFEIT_EARLY: return "Opponent Left";
  }
  // Reached only by a value outside the enum, as a cast from a number can produce.
  return "";
}

/* REWARD DISPLAY */

void MetagameManager::HandleGameOverDialogClose(const std::string& rewardMessage, int coinsWon, bool showRewardSelector,
                                                GameResult result, GameRewardType rewardType) {
  // Coins already granted go before the selector, so a call with both shows just the chest. Each
  // display needs the dialog manager; without it the flow skips to the end instead of stopping.
  if (coinsWon > 0 && DialogManager::instance) return ShowCoinChest(coinsWon);
  if (showRewardSelector && DialogManager::instance) return ShowRewardSelector(rewardMessage, result, rewardType);
  HandleEndOfRewardDisplay();
}

void MetagameManager::ShowCoinChest(int coinsWon) {
  Runtime& rt = runtime();
  Ref<SceneObject> chest(rt.Instantiate(goldCoinChestTemplate, nullptr));
  Ref<SceneObject> shower(rt.Instantiate(coinShowerTemplate, chest.Get()));
  shower->localScale = {1, 1};
  // The number of coins won is used directly as the emission rate, so 50 coins shower twice as
  // densely as 25.
  if (auto* effect = shower->GetComponent<ParticleEffect>()) effect->emissionRate = static_cast<float>(coinsWon);
  // An exact match on 15 coins; an award of 50, for instance, opens the chest without the fanfare.
  if (coinsWon == coinsPerWin) PlayFanfare();
  Ref<MetagameManager> self(this);
  Dialog* dialog = DialogManager::instance->Show(
      "You earned " + std::to_string(coinsWon) + " coins!", "", std::nullopt, "Okay", std::nullopt, std::nullopt,
      chest.Get(), false, [self, chest, shower](Dialog* closed) {
        // "Okay" is passed in the second button's place, and only its press moves the flow on and
        // removes the chest.
        if (!closed->button2Pressed) return;
        if (self) self->HandleEndOfRewardDisplay();
        // The shower hangs on the chest, so it is stopped and destroyed before its parent. Both
        // are reached through Refs, because the step back to the menus has been started by now and
        // the objects may already be gone.
        if (SceneObject* effect = shower.Get()) {
          if (auto* particles = effect->GetComponent<ParticleEffect>()) particles->Stop();
          effect->runtime().Destroy(effect);
        }
        if (SceneObject* box = chest.Get()) box->runtime().Destroy(box);
      });
  WhiteTexts(*dialog);
}

void MetagameManager::ShowRewardSelector(const std::string& rewardMessage, GameResult result, GameRewardType rewardType) {
  if (result == GameResult::WON) PlayFanfare();
  SceneObject* object = runtime().Instantiate(rewardSelectorTemplate, nullptr);
  GameRewardSelector* selector = object->GetComponent<GameRewardSelector>();
  if (!selector) LogError::Log("the reward selector template has no GameRewardSelector", true);
  // The selector receives the result and the tier before the dialog takes its object in.
  selector->Load(result, rewardType);
  Ref<MetagameManager> self(this);
  Dialog* dialog = DialogManager::instance->Show("Choose Reward!", rewardMessage, "Okay", std::nullopt, std::nullopt,
                                                 std::nullopt, object, false, [self](Dialog* closed) {
                                                   // The particle effect is looked up under the dialog
                                                   // at closing time, and having none is fine.
                                                   if (auto* shower = closed->gameObject().GetComponentInChildren<ParticleEffect>())
                                                     shower->Stop();
                                                   if (self) self->HandleEndOfRewardDisplay();
                                                 });
  if (Image* panel = dialog->backgroundImage.Get()) {
    // Only the width changes; the panel keeps the height it has.
    Vec2 size = panel->gameObject().size();
    panel->gameObject().SetSize({800, size.y});
  }
  WhiteTexts(*dialog);
}

/* HAND-BACK */

void MetagameManager::HandleEndOfRewardDisplay() {
  bool tutorial = TutorialManager::instance && TutorialManager::instance->inTutorial();
  // A tutorial returns directly. Other matches give the quests dialog its turn first, and then the
  // return depends on that call running its callback.
  if (tutorial) return ReturnToMenu();
  if (!MainMenuManager::instance) return ReturnToMenu();
  Ref<MetagameManager> self(this);
  MainMenuManager::instance->CheckAndShowQuestsDialog([self] {
    if (self) self->ReturnToMenu();
  });
}

void MetagameManager::ReturnToMenu() {
  // The engine logs the end of the round before the menu takes over.
  if (GameEngine::instance) GameEngine::instance->LogEndOfRound();
  if (MainMenuManager::instance) MainMenuManager::instance->HandleGameOver();
}

void MetagameManager::UnlockAllCardsCheat() {
  // Only a switch is set and the menu redrawn; no card is added to the profile here.
  allCardsUnlocked = true;
  if (MainMenuManager::instance) MainMenuManager::instance->RefreshUI();
}

}  // namespace korvath
