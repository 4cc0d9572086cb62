/*
 * Lets match code report metrics without knowing who records them. A call names a category from
 * the constants below and goes through one of two static functions, which look up the reporter in
 * the current match context and forward to its virtual counterpart, or drop the call when the
 * pointer is null. The queries and the upload have no such wrapper, so their callers must test the
 * instance themselves. The reporter is found anew on each call, so a context must be current even
 * where no metrics are wanted: without one the lookup throws FatalError.
 */
#pragma once

#include <string>

#include "engine/MatchContext.h"

namespace korvath {

// The interface passes these by pointer alone, so their full definitions are not needed here.
class Ability;
class Card;

// What a match reports as metrics. The metrics manager implements it and installs itself in the
// match context when the scene makes it; the match's own calls go through Game and UserGame,
// which do nothing in a scene without metrics.
class MatchMetrics {
 public:
  // Holds no pointer itself. With two matches in one process the same expression reaches the
  // reporter of whichever match is current, so a copied pointer should not be carried over a
  // context switch.
  static constexpr InContext<&MatchContext::metrics> instance{};

  /* GAME TYPES */
  static constexpr int GAME_TYPE_TUTORIAL = 0;
  // The numbers do not group related kinds: the solo types are 1 and 5, the friend types 4 and 7.
  // A range test therefore cannot pick out a kind; compare with the constants.
  static constexpr int GAME_TYPE_SOLO_HARD = 1;
  static constexpr int GAME_TYPE_MATCH_MP = 2;
  static constexpr int GAME_TYPE_FAKE_MP = 3;
  static constexpr int GAME_TYPE_FRIEND_MP = 4;
  static constexpr int GAME_TYPE_SOLO_NORMAL = 5;
  static constexpr int GAME_TYPE_CAMPAIGN = 6;
  static constexpr int GAME_TYPE_FRIEND_MP_LOCAL = 7;

  /* THE MATCH'S METRIC NAMES */
  static constexpr const char* USER_EVENT_AbandonGame = "AbandonGame";
  static constexpr const char* USER_EVENT_OpponentAbandonedGame = "OpponentAbandonedGame";
  static constexpr const char* USER_EVENT_WonGame = "WonGame";
  static constexpr const char* USER_EVENT_LostGame = "LostGame";
  static constexpr const char* USER_EVENT_TiedGame = "TiedGame";
  static constexpr const char* USER_EVENT_FinishedGame = "FinishedGame";

  // These differ from the user names for the same results: "Won" here, "WonGame" above. Categories
  // travel as plain strings, so the compiler does not notice one passed to the wrong function.
  static constexpr const char* GAME_EVENT_Won = "Won";
  static constexpr const char* GAME_EVENT_Lost = "Lost";
  static constexpr const char* GAME_EVENT_Tied = "Tied";
  static constexpr const char* GAME_EVENT_GoldFromIncome = "GoldFromIncome";
  static constexpr const char* GAME_EVENT_GoldFromAbility = "GoldFromAbility";
  static constexpr const char* GAME_EVENT_AttackFromAbility = "AttackFromAbility";
  static constexpr const char* GAME_EVENT_CultureFromAbility = "CultureFromAbility";
  static constexpr const char* GAME_EVENT_DurabilityFromAbility = "DurabilityFromAbility";
  static constexpr const char* GAME_EVENT_DamageFromAbility = "DamageFromAbility";
  // The five ability effects above return here with an Enemy prefix, so the side is told by the
  // category and not by the sign of the value.
  static constexpr const char* GAME_EVENT_EnemyGoldFromAbility = "EnemyGoldFromAbility";
  static constexpr const char* GAME_EVENT_EnemyAttackFromAbility = "EnemyAttackFromAbility";
  static constexpr const char* GAME_EVENT_EnemyCultureFromAbility = "EnemyCultureFromAbility";
  static constexpr const char* GAME_EVENT_EnemyDurabilityFromAbility = "EnemyDurabilityFromAbility";
  static constexpr const char* GAME_EVENT_EnemyDamageFromAbility = "EnemyDamageFromAbility";
  static constexpr const char* GAME_EVENT_InitialGold = "InitialGold";
  static constexpr const char* GAME_EVENT_GoldFromWaste = "GoldFromWaste";
  static constexpr const char* GAME_EVENT_GoldFromConquest = "GoldFromConquest";
  static constexpr const char* GAME_EVENT_ResourceDiscount = "ResourceDiscount";
  static constexpr const char* GAME_EVENT_GoldFromResource = "GoldFromResource";
  static constexpr const char* GAME_EVENT_CardInDraftCost = "CardInDraftCost";
  static constexpr const char* GAME_EVENT_CardPurchased = "CardPurchased";
  static constexpr const char* GAME_EVENT_AbilityActivated = "AbilityActivated";
  static constexpr const char* GAME_EVENT_NonCombatCardDamageReceived = "NonCombatCardDamageReceived";
  static constexpr const char* GAME_EVENT_NonCombatCardDisabled = "NonCombatCardDisabled";
  static constexpr const char* GAME_EVENT_CombatCardDisabled = "CombatCardDisabled";
  static constexpr const char* GAME_EVENT_CombatInitialTotalDurability = "CombatInitialTotalDurability";
  static constexpr const char* GAME_EVENT_CombatFinalTotalDurability = "CombatFinalTotalDurability";
  static constexpr const char* GAME_EVENT_CombatTotalDamageSent = "CombatTotalDamageSent";
  static constexpr const char* GAME_EVENT_CombatTotalDamageReceived = "CombatTotalDamageReceived";
  static constexpr const char* GAME_EVENT_CombatCardDamageReceived = "CombatCardDamageReceived";
  static constexpr const char* GAME_EVENT_VPFromCulture = "VPFromCulture";
  static constexpr const char* GAME_EVENT_VPFromGold = "VPFromGold";
  static constexpr const char* GAME_EVENT_VPFromConquest = "VPFromConquest";
  static constexpr const char* GAME_EVENT_GameDuration = "GameDuration";
  static constexpr const char* GAME_EVENT_RoundDuration = "RoundDuration";
  static constexpr const char* GAME_EVENT_CardRuined = "CardRuined";
  static constexpr const char* GAME_EVENT_DistrictCardAtEnd = "DistrictCardAtEnd";
  static constexpr const char* GAME_EVENT_DeckCardAtEnd = "DeckCardAtEnd";
  static constexpr const char* GAME_EVENT_PlayWithRival = "PlayWithRival";
  static constexpr const char* GAME_EVENT_PlayerEmote = "PlayerEmote";
  static constexpr const char* GAME_EVENT_AIEmote = "AIEmote";
  static constexpr const char* GAME_EVENT_PlayWithPinnedCard = "PlayWithPinnedCard";
  static constexpr const char* GAME_EVENT_PinnedCardPurchased = "PinnedCardPurchased";
  static constexpr const char* GAME_EVENT_PinnedCardSkipped = "PinnedCardSkipped";

  /* REPORTING */
  virtual void LogUserMetric(const std::string& category, int value, const std::string& sc, const std::string& ssc) = 0;
  // A match-end or connection metric: the match time, the game type and the campaign level.
  virtual void LogUserGameMetric(const std::string& category) = 0;
  // Default arguments of a virtual function follow the static type of the call, not the override
  // that runs, so defaults changed in an implementation have no effect on calls through this
  // interface.
  virtual void LogGameMetric(const std::string& userID, const std::string& category, int value, Card* card = nullptr,
                             Ability* ability = nullptr, const std::string& overrideCardID = "") = 0;
  // The flags name the two queues separately: (true, false) asks for the user metrics alone.
  virtual void SaveMetricsToDatastore(bool user, bool game) = 0;  // uploads the queued user or game metrics
  virtual int GetGameType() const = 0;
  virtual std::string GetGameLevelID() const = 0;  // "" when the match is no campaign level

  // The defaults repeat those of LogGameMetric and must be kept in step with them, since all six
  // arguments are passed on explicitly. Arguments are evaluated before the reporter is looked up,
  // so a costly value is computed even when nothing records it.
  static void Game(const std::string& userID, const std::string& category, int value, Card* card = nullptr,
                   Ability* ability = nullptr, const std::string& overrideCardID = "") {
    // A name constant becomes a temporary string that lives only until the call ends, so an
    // implementation that queues the category must copy it.
    if (MatchMetrics* metrics = instance) metrics->LogGameMetric(userID, category, value, card, ability, overrideCardID);
  }
  static void UserGame(const std::string& category) {
    if (MatchMetrics* metrics = instance) metrics->LogUserGameMetric(category);
  }

 protected:
  // Protected and not virtual: a reporter cannot be deleted through this interface, and its
  // lifetime stays with whoever owns the concrete object.
  ~MatchMetrics() = default;
};

}  // namespace korvath
