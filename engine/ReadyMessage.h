#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/network/RoomValue.h"

namespace korvath {

// The payload of the ready call: who the sending device's player is, in the call's order.
struct ReadyMessage {
  static constexpr int MAX_NAME_LENGTH = 15;   // characters of a display name
  static constexpr size_t MAX_ID_BYTES = 64;   // user, card and rival ids
  static constexpr size_t MAX_PREFIX_BYTES = 128;
  static constexpr size_t MAX_CARDS = 512;     // entries of a card list

  std::string userIDOfNetPlayer0;
  std::string displayName;
  std::vector<std::string> unlockedCards;
  std::string rivalID;
  std::vector<std::string> pinnedCards;
  int32_t experienceLevel = 1;  // EARLY_USER
  std::string userID;
  std::string gameIDPrefix;

  RoomValues ToValues() const;

  // Checks a payload from the other device and cleans it: the name is cut and cleaned of control
  // characters, the experience level held to 0..3. The ids must be plain and bounded, the user id
  // of net player 0 empty or one of the two players', and, once the tables are loaded, the cards and
  // the rival known, the pinned cards owned or starter cards that fit the rival's slots. Returns ""
  // when the payload is accepted, else why it is refused.
  std::string CheckAndClean(const std::string& localUserID);

  // Printable characters only (no ill-formed UTF-8, no bidirectional controls), trimmed, at most
  // maxCharacters.
  static std::string CleanName(const std::string& name, int maxCharacters);
  // Non-empty, at most maxBytes, and free of blanks and control characters.
  static bool PlainID(const std::string& id, size_t maxBytes);
};

}  // namespace korvath
