#pragma once

#include <string>
#include <vector>

#include "engine/MatchEmotes.h"

namespace korvath {

// How the computer opponent of the disguised game chats: for each kind of event a probability
// per phrase, one phrase at most per event by a roulette draw, at most one emote every 15 seconds.
// A phrase's probability halves each time it is said; the two greetings are said once a match.
class AIEmoteProfile {
 public:
  static const char* const EMOTE_GOODLUCK;
  static const char* const EMOTE_WELLPLAYED;
  static const char* const EMOTE_THANKS;
  static const char* const EMOTE_SOB;
  static const char* const EMOTE_SORRY;
  static const char* const EMOTE_HAHA;
  static const char* const EMOTE_FASTANIMATIONS;
  static const char* const EMOTE_GOODGAME;
  static const char* const EMOTE_NONE;
  static const char* const EMOTE_MUTE;
  static const char* const EMOTE_UNMUTE;

  using EMOTE_EVENT_TYPE = EmoteEvent;
  using enum EmoteEvent;

  std::string aiProfileName;
  std::vector<std::string> emotes;
  float aiProfileWeight = 1;
  std::vector<float> startGameProbabilities;
  std::vector<float> positiveProbabilities;
  std::vector<float> negativeProbabilities;
  std::vector<float> endProbabilities;
  std::vector<std::vector<float>> responseProbabilities;  // by the phrase replied to
  float minimumEmoteInterval = 15;
  float timeSinceLastEmote = -15;  // the clock time of the last emote

  AIEmoteProfile();

  void SetupNewProfile();
  void InitializeProbabilityList(std::vector<float>& list) const;
  void SetNormalProfile();
  void SetDebugProfile();

  // The phrase to send for the event at clock time now ("" for silence), with r the uniform draw
  // in [0, 1] of the engine's non-replayable generator.
  std::string GenerateEmoteIfNecessary(EMOTE_EVENT_TYPE emoteType, const std::string& userEmote, float now, double r);

  bool IsPhrase(const std::string& emote) const;

 private:
  int IndexOf(const std::string& emote) const;  // -1 when it is none of the phrases
  void Set(std::vector<float>& list, const char* phrase, float probability);
  void SetResponse(const char* to, const char* phrase, float probability);
};

}  // namespace korvath
