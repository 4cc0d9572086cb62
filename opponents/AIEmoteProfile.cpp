/*
 * Keeps a row of chances for each kind of event and for each phrase replied to, all indexed like
 * emotes, and draws phrases from them. SetNormalProfile or SetDebugProfile must run first: both
 * rebuild the rows through SetupNewProfile and then fill in chances, and until then the rows are
 * empty and GenerateEmoteIfNecessary stays silent. Each spoken phrase lowers chances in the rows
 * themselves and stamps the time that gates the next call, so the profile wears down until it is
 * set up again.
 */
#include "opponents/AIEmoteProfile.h"

#include <algorithm>

namespace korvath {

const char* const AIEmoteProfile::EMOTE_GOODLUCK = "Good Luck!";
const char* const AIEmoteProfile::EMOTE_WELLPLAYED = "Well Played!";
const char* const AIEmoteProfile::EMOTE_THANKS = "Thanks!";
const char* const AIEmoteProfile::EMOTE_SOB = "*Sob*";
const char* const AIEmoteProfile::EMOTE_SORRY = "Sorry!";
const char* const AIEmoteProfile::EMOTE_HAHA = "Ha Ha!";
const char* const AIEmoteProfile::EMOTE_FASTANIMATIONS = "Let's play fast mode!";
const char* const AIEmoteProfile::EMOTE_GOODGAME = "Good Game!";
const char* const AIEmoteProfile::EMOTE_NONE = "";
const char* const AIEmoteProfile::EMOTE_MUTE = "Mute";
const char* const AIEmoteProfile::EMOTE_UNMUTE = "Unmute";

// The order here fixes the index of every phrase in every row. EMOTE_MUTE and EMOTE_UNMUTE are
// left out, so IndexOf gives -1 for them and they are never drawn or answered.
AIEmoteProfile::AIEmoteProfile()
    : emotes{EMOTE_GOODLUCK, EMOTE_WELLPLAYED, EMOTE_THANKS,         EMOTE_SOB, EMOTE_SORRY,
             EMOTE_HAHA,     EMOTE_FASTANIMATIONS, EMOTE_GOODGAME, EMOTE_NONE} {}

void AIEmoteProfile::InitializeProbabilityList(std::vector<float>& list) const {
  for (size_t i = 0; i < emotes.size(); ++i) list.push_back(0);
}

void AIEmoteProfile::SetupNewProfile() {
  for (auto* list : {&startGameProbabilities, &positiveProbabilities, &negativeProbabilities, &endProbabilities}) {
    // InitializeProbabilityList only appends, so without the clear a second setup would double the
    // row and fail the size check in GenerateEmoteIfNecessary.
    list->clear();
    InitializeProbabilityList(*list);
  }
  responseProbabilities.assign(emotes.size(), {});
  for (auto& list : responseProbabilities) InitializeProbabilityList(list);
  aiProfileWeight = 1;
  minimumEmoteInterval = 15;
  // Minus 15 plus the interval of 15 is 0, so an emote is allowed from clock time 0.
  timeSinceLastEmote = -15;
}

int AIEmoteProfile::IndexOf(const std::string& emote) const {
  auto it = std::find(emotes.begin(), emotes.end(), emote);
  return it == emotes.end() ? -1 : static_cast<int>(it - emotes.begin());
}

bool AIEmoteProfile::IsPhrase(const std::string& emote) const { return !emote.empty() && IndexOf(emote) >= 0; }

// The phrase must be one of emotes and the row already sized: the index is used unchecked, and -1
// would write outside the row.
void AIEmoteProfile::Set(std::vector<float>& list, const char* phrase, float probability) {
  list[IndexOf(phrase)] = probability;
}

void AIEmoteProfile::SetResponse(const char* to, const char* phrase, float probability) {
  Set(responseProbabilities[IndexOf(to)], phrase, probability);
}

// What a row lacks to 1 is the chance of silence: a fresh start row speaks for 0.3 of the draws.
void AIEmoteProfile::SetNormalProfile() {
  SetupNewProfile();
  Set(startGameProbabilities, EMOTE_GOODLUCK, 0.3f);
  Set(positiveProbabilities, EMOTE_HAHA, 0.05f);
  Set(negativeProbabilities, EMOTE_SOB, 0.05f);
  Set(endProbabilities, EMOTE_GOODGAME, 0.1f);
  Set(endProbabilities, EMOTE_WELLPLAYED, 0.1f);
  SetResponse(EMOTE_GOODLUCK, EMOTE_GOODLUCK, 0.3f);
  SetResponse(EMOTE_GOODGAME, EMOTE_GOODGAME, 0.5f);
  SetResponse(EMOTE_WELLPLAYED, EMOTE_WELLPLAYED, 0.1f);
  SetResponse(EMOTE_WELLPLAYED, EMOTE_THANKS, 0.15f);
}

// Each row filled here sums to 1, so its first eligible event nearly always brings a phrase.
void AIEmoteProfile::SetDebugProfile() {
  SetupNewProfile();
  Set(startGameProbabilities, EMOTE_GOODLUCK, 1);
  Set(positiveProbabilities, EMOTE_HAHA, 1);
  Set(negativeProbabilities, EMOTE_SOB, 1);
  Set(endProbabilities, EMOTE_WELLPLAYED, 0.5f);
  Set(endProbabilities, EMOTE_THANKS, 0.5f);
  SetResponse(EMOTE_GOODLUCK, EMOTE_GOODLUCK, 1);
  SetResponse(EMOTE_WELLPLAYED, EMOTE_WELLPLAYED, 0.5f);
  SetResponse(EMOTE_WELLPLAYED, EMOTE_THANKS, 0.5f);
}

std::string AIEmoteProfile::GenerateEmoteIfNecessary(EMOTE_EVENT_TYPE emoteType, const std::string& userEmote,
                                                     float now, double r) {
  // After an emote at time 20, calls before 35 stay silent. Silent draws do not restart the wait.
  if (now < timeSinceLastEmote + minimumEmoteInterval) return "";
  std::vector<float>* list = nullptr;
  switch (emoteType) {
    case START_GAME: list = &startGameProbabilities; break;
    case POSITIVE: list = &positiveProbabilities; break;
    case NEGATIVE: list = &negativeProbabilities; break;
    case END_GAME: list = &endProbabilities; break;
    case RESPONSE: {
      int replied = IndexOf(userEmote);
      if (replied < 0 || replied >= static_cast<int>(responseProbabilities.size())) return "";
      list = &responseProbabilities[replied];
      break;
    }
  }
  if (!list || list->size() != emotes.size()) return "";
  int chosen = -1;
  double sum = 0;
  // Each phrase owns the span from the sum before it, exclusive, to the sum after it, inclusive.
  // In the fresh normal end row, EMOTE_WELLPLAYED takes r up to 0.1 and EMOTE_GOODGAME up to 0.2,
  // so 0.15 picks the latter and 0.5 picks none. A zero chance has an empty span, and r = 0 falls
  // in no span.
  for (size_t i = 0; i < list->size() && chosen < 0; ++i) {
    double before = sum;
    sum += (*list)[i];
    if (before < r && r <= sum) chosen = static_cast<int>(i);
  }
  if (chosen < 0 || emotes[chosen].empty()) return "";
  timeSinceLastEmote = now;
  (*list)[chosen] /= 2;
  const std::string& phrase = emotes[chosen];
  // A greeting is cleared both as an opener and as a reply, so saying it one way also rules out
  // the other.
  if (phrase == EMOTE_GOODLUCK) {
    Set(startGameProbabilities, EMOTE_GOODLUCK, 0);
    SetResponse(EMOTE_GOODLUCK, EMOTE_GOODLUCK, 0);
  } else if (phrase == EMOTE_GOODGAME) {
    Set(endProbabilities, EMOTE_GOODGAME, 0);
    SetResponse(EMOTE_GOODGAME, EMOTE_GOODGAME, 0);
  }
  return phrase;
}

}  // namespace korvath
