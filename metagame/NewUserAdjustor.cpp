/*
 * Eases a player's first matches by turning the finished-game counters of the profile into turn
 * times, computer difficulty, matchmaking waits and a fixed first draft. The turn times and the
 * difficulty go through experienceLevel, while the two waits read the online counter directly.
 * Nothing is cached, so a call reflects the counters at that moment. SetupFirstDraft also works on
 * the running engine, its replay record and the deck manager.
 */
#include "metagame/NewUserAdjustor.h"

#include <cmath>
#include <string>
#include <vector>

#include "cards/DeckManager.h"
#include "engine/GameEngine.h"
#include "metagame/User.h"
#include "platform/runtime/Random.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

// The upper bounds are inclusive: 0 games is NEW_USER, 3 is EARLY_USER, 4 and 10 are MEDIUM_USER,
// 11 is LATE_USER.
int NewUserAdjustor::experienceLevel() const {
  int games = user_.completedSoloGames + user_.completedMPGames;
  if (games <= 0) return NEW_USER;
  if (games <= 3) return EARLY_USER;
  if (games <= 10) return MEDIUM_USER;
  return LATE_USER;
}

bool NewUserAdjustor::HasCompletedNumGames(int games) const {
  return user_.completedSoloGames + user_.completedMPGames >= games;
}

bool NewUserAdjustor::IsNewOrEarlyUser(int experienceLevel) {
  return experienceLevel == NEW_USER || experienceLevel == EARLY_USER;
}

bool NewUserAdjustor::EitherSideNewOrEarly(int remotePlayerUserExperienceLevel) const {
  return IsNewOrEarlyUser(remotePlayerUserExperienceLevel) || IsNewOrEarlyUser(experienceLevel());
}

int NewUserAdjustor::GetTimePerTurn(int remotePlayerUserExperienceLevel) const {
  return EitherSideNewOrEarly(remotePlayerUserExperienceLevel) ? 45 : 30;
}

int NewUserAdjustor::GetTimePerCombatTurn(int remotePlayerUserExperienceLevel) const {
  return EitherSideNewOrEarly(remotePlayerUserExperienceLevel) ? 60 : 45;
}

float NewUserAdjustor::GetFakeMPDifficulty() const {
  int level = experienceLevel();
  if (IsNewOrEarlyUser(level)) return 0.4f;
  if (level == MEDIUM_USER) return Random::Range(0.4f, 1.0f);
  return 1.0f;
}

// Solo games do not count here: a player with 20 solo and 2 online games still waits 2. From the
// sixth online game on the caller's value applies.
float NewUserAdjustor::WaitTimeBeforeFake(float secondsBeforeFake) const {
  if (user_.completedMPGames < 3) return 2;
  if (user_.completedMPGames < 6) return 10;
  return secondsBeforeFake;
}

int NewUserAdjustor::DisplayedWaitTimeBeforeFake(float secondsBeforeFake) const {
  if (user_.completedMPGames < 3) return 15;
  if (user_.completedMPGames < 6) return 20;
  // A draw of 2 turns 30 into 40, and a draw of -1 turns it into 25.
  return static_cast<int>(std::floor(secondsBeforeFake + 5.0f * static_cast<float>(Random::Range(-1, 4))));
}

void NewUserAdjustor::SetupFirstDraft() const {
  MainMenuManager* menu = MainMenuManager::instance;
  GameEngine* engine = GameEngine::instance;
  if (!engine || !DeckManager::instance) return;
  // A replay deals it when its record says the match did: the draws that follow depend on it.
  ReplayLog& record = engine->replayLog;
  // In a replay the profile is not consulted, since its counters may have moved on since the
  // match.
  if (menu && menu->fromReplay) {
    if (!record.firstDraft) return;
  } else {
    int type = MetricsManager::instance ? MetricsManager::instance->GetGameType() : -1;
    if (experienceLevel() != NEW_USER || (type != MetricsManager::GAME_TYPE_SOLO_HARD && type != MetricsManager::GAME_TYPE_FAKE_MP &&
                                          type != MetricsManager::GAME_TYPE_SOLO_NORMAL))
      return;
    record.firstDraft = true;
  }
  // Each group is shuffled on its own, so the four names of first precede the four of second in
  // forceDrawDeck whatever the shuffles give.
  std::vector<std::string> first{"iron", "learning", "angrymob", "theatre"};
  std::vector<std::string> second{"wood", "stone", "phalanx", "ramparts"};
  GameEngine::Shuffle(first, true);
  GameEngine::Shuffle(second, true);
  std::vector<std::string>& forced = DeckManager::instance->forceDrawDeck;
  forced.insert(forced.end(), first.begin(), first.end());
  forced.insert(forced.end(), second.begin(), second.end());
}

}  // namespace korvath
