/*
 * Builds the ready call's payload for sending and vets the one that comes from the other device.
 * CheckAndClean tests sizes and shapes first, then looks ids up in the game tables, and rewrites
 * the name and level only after every test has passed, so a refused message keeps its fields as
 * they came. PlainID and CleanName also vet replay records.
 */
#include "engine/ReadyMessage.h"

#include <algorithm>

#include "cards/GameData.h"
#include "platform/ui/Utf8.h"

namespace korvath {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool ReadyMessage::PlainID(const std::string& id, size_t maxBytes) {
  if (id.empty() || id.size() > maxBytes) return false;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
  // count as blanks.
  return std::none_of(id.begin(), id.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

RoomValues ReadyMessage::ToValues() const {
  // The values go by position, in the parameter order of RpcClientReceiveAllPlayersReady.
  return {userIDOfNetPlayer0, displayName, unlockedCards, rivalID, pinnedCards, experienceLevel, userID, gameIDPrefix};
}

std::string ReadyMessage::CleanName(const std::string& name, int maxCharacters) {
  std::string clean;
  int characters = 0;
  for (size_t i = 0; i < name.size() && characters < maxCharacters;) {
    uint32_t c = Utf8::Decode(name, i);
    // Bidirectional embeddings, overrides and isolates would turn the text around it on screen.
    bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD || c == 0x2028 || c == 0x2029 || bidi;
    // Leading blanks use up none of the limit, but trailing ones do: "ab  cd" cut to 4 characters
    // ends in two blanks and comes out as "ab".
    if (control || (c == ' ' && characters == 0)) continue;
    Utf8::Append(clean, c);
    ++characters;
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

std::string ReadyMessage::CheckAndClean(const std::string& localUserID) {
  if (!PlainID(userID, MAX_ID_BYTES)) return "bad user id";
  if (!userIDOfNetPlayer0.empty() && userIDOfNetPlayer0 != userID && userIDOfNetPlayer0 != localUserID)
    return "net player 0 is neither player";
  // An empty prefix passes. Any other must come through cleaning unchanged, so a blank at either
  // end refuses it.
  if (gameIDPrefix.size() > MAX_PREFIX_BYTES || CleanName(gameIDPrefix, MAX_PREFIX_BYTES) != gameIDPrefix)
    return "bad game-id prefix";
  if (unlockedCards.size() > MAX_CARDS || pinnedCards.size() > MAX_CARDS) return "card list too long";
  if (!rivalID.empty() && !PlainID(rivalID, MAX_ID_BYTES)) return "bad rival id";
  for (const auto* list : {&unlockedCards, &pinnedCards})
    for (const std::string& id : *list)
      if (!PlainID(id, MAX_ID_BYTES)) return "bad card id";

  const GameData* data = GameData::instance;
  // Empty tables count as not loaded, which leaves only the shape checks above.
  if (data && !data->cardDataByCardID.empty()) {
    for (const auto* list : {&unlockedCards, &pinnedCards})
      for (const std::string& id : *list)
        if (!data->IsValidCardID(id)) return "unknown card " + id;
    for (const std::string& id : pinnedCards)
      if (!Contains(unlockedCards, id) && data->GetCardRarity(id) != RarityEnum::RARITY_STARTER_CARD)
        return "pinned card " + id + " is not owned";
  }
  if (data && !data->rivals.empty()) {
    const Rival* rival = data->GetRivalByID(rivalID);
    if (!rival) return "unknown rival " + rivalID;
    if (pinnedCards.size() > rival->slots.size()) return "more pinned cards than slots";
    // Searches only the cards before this one: in {a, b, a} the third finds the first and is
    // refused.
    for (auto id = pinnedCards.begin(); id != pinnedCards.end(); ++id)
      if (std::find(pinnedCards.begin(), id, *id) != id) return "pinned card " + *id + " twice";
    // Each card in a slot of its own that takes it.
    if (!rival->CanUseCombination(pinnedCards)) return "pinned cards fit no slots";
  }

  displayName = CleanName(displayName, MAX_NAME_LENGTH);
  experienceLevel = std::clamp(experienceLevel, 0, 3);
  return "";
}

}  // namespace korvath
