#pragma once

#include <string>

#include "engine/MatchContext.h"

namespace korvath {

class Player;

// The kinds of moment the computer of the disguised game may answer with an emote.
enum class EmoteEvent { START_GAME = 0, POSITIVE = 1, NEGATIVE = 2, END_GAME = 3, RESPONSE = 4 };

// What a match tells the emotes: its start, the turns the computer may react to, the emotes that
// arrive for a side and the tap on the local portrait. The emoticon manager implements it and
// installs itself in the match context when the scene makes it; without it a match has no emotes.
class MatchEmotes {
 public:
  static constexpr InContext<&MatchContext::emotes> instance{};

  // The computer's reaction to a turn of the match, in the disguised game only; delays of 0 are
  // the manager's own.
  static void AskComputer(EmoteEvent event, float minResponseDelayOverride = 0, float maxResponseDelayOverride = 0) {
    if (MatchEmotes* emotes = instance) emotes->ComputerReacts(event, minResponseDelayOverride, maxResponseDelayOverride);
  }

  // At every match start.
  virtual void InitializeEmoticonManager() = 0;
  virtual void ComputerReacts(EmoteEvent event, float minResponseDelayOverride, float maxResponseDelayOverride) = 0;
  // An emote another device sent for the side (none when no player has its network object):
  // false when it is none of the phrases and no message that may be shown, and so refused.
  virtual bool ReceiveEmote(const std::string& emote, Player* sender) = 0;
  // The local portrait was tapped.
  virtual void ToggleEmotePanel() = 0;

 protected:
  ~MatchEmotes() = default;
};

}  // namespace korvath
