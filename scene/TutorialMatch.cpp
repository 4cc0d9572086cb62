/*
 * Runs a tutorial, or the replay of one, on top of a LocalMatch. The constructor builds the match,
 * sets up the profile or the record, goes offline, looks up the tutorial and takes over the
 * game-over handler; Start then sets the script going and begins the match. At the end
 * HandleGameOver notes whether the script was finished, has the reward paid and clears the
 * tutorial, and ended() turns true last.
 */
#include "scene/TutorialMatch.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/MatchContext.h"
#include "metagame/LocalStorageManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/TutorialManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

TutorialMatch::TutorialMatch(Runtime& runtime, SpriteRegistry& sprites, Options options) {
  LocalMatch::Options matchOptions;
  matchOptions.kind = LocalMatchKind::VsComputer;
  matchOptions.seed = options.seed;
  matchOptions.tables = std::move(options.tables);
  matchOptions.botNamesTable = std::move(options.botNamesTable);
  matchOptions.makeSound = std::move(options.makeSound);
  matchOptions.makeMusic = std::move(options.makeMusic);
  match_ = std::make_unique<LocalMatch>(runtime, sprites, std::move(matchOptions));
  MainMenuManager& menu = match_->menu();
  if (!options.replayRecord.empty()) {
    // A replay takes this branch and so adds no local save; fromReplay is read again in
    // HandleGameOver to skip the reward.
    match_->context().storedRecord = std::move(options.replayRecord);
    menu.fromReplay = true;
  } else if (!LocalStorageManager::instance) {
    // Offline, the profile is the local save's, and the backend client books into it.
    menu.gameObject().AddComponent<LocalStorageManager>();
  }
  // Comes after the record or the local save is in place.
  menu.GoOffline();
  TutorialManager* manager = TutorialManager::instance;
  tutorial_ = manager ? manager->FindTutorial(options.tutorialID) : nullptr;
  if (manager) manager->ticketID = options.ticketID;
  // The handler belongs to the GameEngine class, not to one engine, so a later TutorialMatch
  // replaces it.
  GameEngine::handleGameOver = [this](GameResult, const std::string&) { HandleGameOver(); };
}

TutorialMatch::~TutorialMatch() = default;

void TutorialMatch::Start() {
  TutorialManager* manager = TutorialManager::instance;
  if (!tutorial_ || !manager) return;
  Log::Debug("starting tutorial " + tutorial_->name);
  manager->SetCurrentTutorial(tutorial_);
  manager->StopTutorial();  // as every offline set-up does
  manager->StartCurrentTutorial();
  // Location 1 is the second seat. The computer player is added before the match starts, so it is
  // there from the first deal.
  if (Player* computer = match_->engine().GetPlayerByLocation(1)) computer->AddAI(COMPUTER_DIFFICULTY, std::nullopt);
  match_->Start();
}

void TutorialMatch::HandleGameOver() {
  TutorialManager* manager = TutorialManager::instance;
  // Worked out first, because clearing the tutorial later would lose the current one. Leftover
  // tutorialData means the player left midway: completed() stays false although ended() becomes
  // true.
  completed_ = manager && tutorial_ && manager->GetCurrentTutorial() == tutorial_ && tutorial_->tutorialData.empty();
  // A replay, or a missing manager, ends at once and leaves rewardPaid_ false.
  if (!manager || match_->menu().fromReplay) {
    ended_ = true;
    return;
  }
  // The way back clears the tutorial on the next frame, once the exit box's step is over.
  Ref<TutorialManager> tutorials(manager);
  manager->PayPendingReward([this, tutorials](bool paid) {
    // Stored before ended_ is set, so whoever waits for ended() can read the outcome.
    rewardPaid_ = paid;
    if (!tutorials) {
      ended_ = true;
      return;
    }
    tutorials->NextFrame([this, tutorials] {
      if (tutorials) tutorials->ClearTutorial();
      ended_ = true;
    });
  });
}

}  // namespace korvath
