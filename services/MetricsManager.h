#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "services/MetricsEvent.h"

namespace korvath {

class Ability;
class Card;

// The one funnel of the game's metrics. User metrics go at once to the backend ("SaveMetrics")
// and to the analytics client and keep the player's session; game metrics are logged by the
// device that runs the match, queued, and uploaded in batches.
class MetricsManager : public Component {
 public:
  static constexpr InContext<&MatchContext::metricsManager> instance{};

  static constexpr int NEW_SESSION_MINUTES = 30;

  static constexpr int GAME_TYPE_TUTORIAL = 0;
  static constexpr int GAME_TYPE_SOLO_HARD = 1;
  static constexpr int GAME_TYPE_MATCH_MP = 2;
  static constexpr int GAME_TYPE_FAKE_MP = 3;
  static constexpr int GAME_TYPE_FRIEND_MP = 4;
  static constexpr int GAME_TYPE_SOLO_NORMAL = 5;
  static constexpr int GAME_TYPE_CAMPAIGN = 6;
  static constexpr int GAME_TYPE_FRIEND_MP_LOCAL = 7;

  // A game queue longer than this is uploaded at once.
  static constexpr size_t MAX_QUEUED_GAME_EVENTS = 40;

  /* METRIC NAMES */
  static constexpr const char* USER_EVENT_PlavoraGuest = "PlavoraGuest";
  static constexpr const char* USER_EVENT_StartAuthentication = "StartAuthentication";
  static constexpr const char* USER_EVENT_AuthenticationSuccess = "AuthenticationSuccess";
  static constexpr const char* USER_EVENT_AuthenticationFailure = "AuthenticationFailure";
  static constexpr const char* USER_EVENT_StartRegistration = "StartRegistration";
  static constexpr const char* USER_EVENT_RegistrationSuccess = "RegistrationSuccess";
  static constexpr const char* USER_EVENT_RegistrationFailure = "RegistrationFailure";
  static constexpr const char* USER_EVENT_PlavoraAPILoading = "PlavoraAPILoading";
  static constexpr const char* USER_EVENT_PlavoraPleaseLogin = "PlavoraPleaseLogin";
  static constexpr const char* USER_EVENT_APIVersionTooLow = "APIVersionTooLow";
  static constexpr const char* USER_EVENT_PROHIBITED = "Prohibited";
  static constexpr const char* USER_EVENT_Register = "Register";
  static constexpr const char* USER_EVENT_Return = "Return";
  static constexpr const char* USER_EVENT_AppLoaded = "AppLoaded";  // for the analytics service alone
  static constexpr const char* USER_EVENT_NewUserButton = "NewUserButton";
  static constexpr const char* USER_EVENT_Tutorial = "Tutorial";
  static constexpr const char* USER_EVENT_ViewRules = "ViewRules";
  static constexpr const char* USER_EVENT_ViewShop = "ViewShop";
  static constexpr const char* USER_EVENT_ViewEmpire = "ViewEmpire";
  static constexpr const char* USER_EVENT_ViewCampaign = "ViewCampaign";
  static constexpr const char* USER_EVENT_PremiumMarketingDialog = "PremiumMarketingDialog";
  static constexpr const char* USER_EVENT_RatingsDialogEnjoyYes = "RatingsDialogEnjoyYes";
  static constexpr const char* USER_EVENT_RatingsDialogEnjoyNo = "RatingsDialogEnjoyNo";
  static constexpr const char* USER_EVENT_RatingsDialogFeedback = "RatingsDialogFeedback";
  static constexpr const char* USER_EVENT_RatingsDialogRating = "RatingsDialogRating";
  static constexpr const char* USER_EVENT_GDPRDialogView = "GDPRDialogView";
  static constexpr const char* USER_EVENT_GDPRDialogViewPolicy = "GDPRDialogViewPolicy";
  static constexpr const char* USER_EVENT_GDPRDialogAcceptPolicy = "GDPRDialogAcceptPolicy";
  static constexpr const char* USER_EVENT_ZimbrelPromoShow = "ZimbrelPromoShow";
  static constexpr const char* USER_EVENT_ZimbrelPromoShowDialog = "ZimbrelPromoShowDialog";
  static constexpr const char* USER_EVENT_ZimbrelPromoViewURL = "ZimbrelPromoViewURL";
  static constexpr const char* USER_EVENT_AddCoins = "AddCoins";
  static constexpr const char* USER_EVENT_AddScience = "AddScience";
  static constexpr const char* USER_EVENT_SpendCoins = "SpendCoins";
  static constexpr const char* USER_EVENT_SpendScience = "SpendScience";
  static constexpr const char* USER_EVENT_CraftCard = "CraftCard";
  static constexpr const char* USER_EVENT_CraftRivalCard = "CraftRivalCard";
  static constexpr const char* USER_EVENT_UnlockRivalSlot = "UnlockRivalSlot";
  static constexpr const char* USER_EVENT_BuyCardPack = "BuyCardPack";
  static constexpr const char* USER_EVENT_OpenCardPack = "OpenCardPack";
  static constexpr const char* USER_EVENT_GetCardFromPack = "GetCardFromPack";
  static constexpr const char* USER_EVENT_GetRivalCardFromPack = "GetRivalCardFromPack";
  static constexpr const char* USER_EVENT_GetCardFromCampaign = "GetCardFromCampaign";
  static constexpr const char* USER_EVENT_GetRivalCardFromCampaign = "GetRivalCardFromCampaign";
  static constexpr const char* USER_EVENT_GetCardFromQuest = "GetCardFromQuest";
  static constexpr const char* USER_EVENT_GetRivalCardFromQuest = "GetRivalCardFromQuest";
  static constexpr const char* USER_EVENT_BuyCampaign = "BuyCampaign";
  static constexpr const char* USER_EVENT_BuyCustomEmote = "BuyCustomEmote";
  static constexpr const char* USER_EVENT_CompleteQuest = "CompleteQuest";
  static constexpr const char* USER_EVENT_DismissQuest = "DismissQuest";
  static constexpr const char* USER_EVENT_AllianceCreate = "AllianceCreate";
  static constexpr const char* USER_EVENT_AllianceEdit = "AllianceEdit";
  static constexpr const char* USER_EVENT_AllianceInvite = "AllianceInvite";
  static constexpr const char* USER_EVENT_AllianceRequest = "AllianceRequest";
  static constexpr const char* USER_EVENT_AllianceJoin = "AllianceJoin";
  static constexpr const char* USER_EVENT_AllianceRemoveInvite = "AllianceRemoveInvite";
  static constexpr const char* USER_EVENT_AllianceQuit = "AllianceQuit";
  static constexpr const char* USER_EVENT_AllianceAcceptRequest = "AllianceAcceptRequest";
  static constexpr const char* USER_EVENT_AllianceUpdateWin = "AllianceUpdateWin";
  static constexpr const char* USER_EVENT_AllianceRemoveMember = "AllianceRemoveMember";
  static constexpr const char* USER_EVENT_StartNewGameSearch = "StartNewGameSearch";
  static constexpr const char* USER_EVENT_CancelNewGameSearch = "CancelNewGameSearch";
  static constexpr const char* USER_EVENT_StartGame = "StartGame";
  static constexpr const char* USER_EVENT_AbandonGame = "AbandonGame";
  static constexpr const char* USER_EVENT_OpponentAbandonedGame = "OpponentAbandonedGame";
  static constexpr const char* USER_EVENT_WonGame = "WonGame";
  static constexpr const char* USER_EVENT_LostGame = "LostGame";
  static constexpr const char* USER_EVENT_TiedGame = "TiedGame";
  static constexpr const char* USER_EVENT_FinishedGame = "FinishedGame";
  static constexpr const char* USER_EVENT_Disconnected = "Disconnected";
  static constexpr const char* USER_EVENT_OpponentDisconnected = "OpponentDisconnected";
  static constexpr const char* USER_EVENT_Reconnected = "Reconnected";
  static constexpr const char* USER_EVENT_OpponentReconnected = "OpponentReconnected";
  static constexpr const char* USER_EVENT_OpponentTimedout = "OpponentTimedout";
  static constexpr const char* USER_EVENT_TournamentButtonClicked = "TournamentButtonClicked";
  static constexpr const char* USER_EVENT_Error = "Error";
  static constexpr const char* USER_EVENT_CommunicationsError = "CommunicationsError";
  static constexpr const char* USER_EVENT_DataConflictError = "DataConflictError";
  static constexpr const char* USER_EVENT_FPS = "FPS";

  static constexpr const char* GAME_EVENT_Won = "Won";
  static constexpr const char* GAME_EVENT_Lost = "Lost";
  static constexpr const char* GAME_EVENT_Tied = "Tied";
  static constexpr const char* GAME_EVENT_GoldFromIncome = "GoldFromIncome";
  static constexpr const char* GAME_EVENT_GoldFromAbility = "GoldFromAbility";
  static constexpr const char* GAME_EVENT_AttackFromAbility = "AttackFromAbility";
  static constexpr const char* GAME_EVENT_CultureFromAbility = "CultureFromAbility";
  static constexpr const char* GAME_EVENT_DurabilityFromAbility = "DurabilityFromAbility";
  static constexpr const char* GAME_EVENT_DamageFromAbility = "DamageFromAbility";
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

  MetricsManager();
  ~MetricsManager() override;

  std::vector<GameMetricsEvent> gameEvents;
  std::vector<UserMetricsEvent> userEvents;
  std::optional<DateTime> timeOfLastUserEventInSession;  // none: no session runs

  /* LOGGING */
  void LogUserMetric(const std::string& category, int value, const std::string& sc, const std::string& ssc);
  // A match-end or connection metric: the match time, the game type and the campaign level.
  void LogUserGameMetric(const std::string& category);
  void LogGameMetric(const std::string& userID, const std::string& category, int value, Card* card = nullptr,
                     Ability* ability = nullptr, const std::string& overrideCardID = "");
  void SaveMetricsToDatastore(bool user, bool game);
  // The match code's calls: nothing when the scene has no metrics manager.
  static void Game(const std::string& userID, const std::string& category, int value, Card* card = nullptr,
                   Ability* ability = nullptr, const std::string& overrideCardID = "");
  static void UserGame(const std::string& category);
  // Drops both queues (the app back from a match).
  void Restart();

  /* THE MATCH */
  int GetGameType() const;
  std::string GetGameLevelID() const;  // "" when the match is no campaign level

  /* SESSION */
  void LogUserRegistration();
  void LogUserReturn(bool updateUserProperty);
  void StartSession();
  void ContinueSession();
  void StopSession();
};

}  // namespace korvath
