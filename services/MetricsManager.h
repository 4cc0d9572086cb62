/*
 * Declares the names under which user events are counted and the object that takes events in from
 * the game. User events and game events stay apart throughout: each kind has its own logging
 * calls, its own vector and its own flag in SaveMetricsToDatastore. A session is nothing more than
 * an optional time, which the session calls at the end of the class work on. The overriding
 * methods can be called through a base class, and then the default arguments of LogGameMetric are
 * the ones declared in that base, because C++ picks defaults by the static type.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/MatchContext.h"
#include "engine/MatchMetrics.h"
#include "platform/runtime/Component.h"
#include "services/MetricsEvent.h"

namespace korvath {

// Card and Ability appear here as pointers alone, so declaring the names is enough. Code that
// looks inside either one has to include its header itself.
class Ability;
class Card;

// The one funnel of the game's metrics. User metrics go at once to the backend ("SaveMetrics")
// and to the analytics client and keep the player's session; game metrics are logged by the
// device that runs the match, queued, and uploaded in batches.
class MetricsManager : public Component, public MatchMetrics {
 public:
  // The constant holds a pointer to a member of MatchContext, not a manager. What it yields
  // depends on the context and can be null, so callers test it first, as
  // Plavora::OnPlavoraUserInfo does before logging a guest.
  static constexpr InContext<&MatchContext::metricsManager> instance{};

  // Counted in minutes, so an interval in seconds has to be converted before it is compared with
  // this.
  static constexpr int NEW_SESSION_MINUTES = 30;

  // A game queue longer than this is uploaded at once.
  static constexpr size_t MAX_QUEUED_GAME_EVENTS = 40;

  /* METRIC NAMES */
  static constexpr const char* USER_EVENT_PlavoraGuest = "PlavoraGuest";
  // The text on the right is what gets logged, and the identifier is just for C++ code. A changed
  // text starts a new category, separate from whatever was recorded under the former one.
  // Plavora.cpp writes "PlavoraGuest" as a literal, so that spelling and the constant above have
  // to change together.
  static constexpr const char* USER_EVENT_StartAuthentication = "StartAuthentication";
  static constexpr const char* USER_EVENT_AuthenticationSuccess = "AuthenticationSuccess";
  static constexpr const char* USER_EVENT_AuthenticationFailure = "AuthenticationFailure";
  static constexpr const char* USER_EVENT_StartRegistration = "StartRegistration";
  static constexpr const char* USER_EVENT_RegistrationSuccess = "RegistrationSuccess";
  static constexpr const char* USER_EVENT_RegistrationFailure = "RegistrationFailure";
  static constexpr const char* USER_EVENT_PlavoraAPILoading = "PlavoraAPILoading";
  static constexpr const char* USER_EVENT_PlavoraPleaseLogin = "PlavoraPleaseLogin";
  static constexpr const char* USER_EVENT_APIVersionTooLow = "APIVersionTooLow";
  // The identifier is in capitals but the logged text is "Prohibited"; searches in recorded data
  // need the latter.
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
  // Gains and expenses have separate names for both currencies, so the direction can be read from
  // the category without relying on the sign of the value.
  static constexpr const char* USER_EVENT_AddCoins = "AddCoins";
  static constexpr const char* USER_EVENT_AddScience = "AddScience";
  static constexpr const char* USER_EVENT_SpendCoins = "SpendCoins";
  static constexpr const char* USER_EVENT_SpendScience = "SpendScience";
  static constexpr const char* USER_EVENT_CraftCard = "CraftCard";
  static constexpr const char* USER_EVENT_CraftRivalCard = "CraftRivalCard";
  static constexpr const char* USER_EVENT_UnlockRivalSlot = "UnlockRivalSlot";
  static constexpr const char* USER_EVENT_BuyCardPack = "BuyCardPack";
  static constexpr const char* USER_EVENT_OpenCardPack = "OpenCardPack";
  // Six names cross two kinds of card, plain and rival, with three sources: pack, campaign and
  // quest. A further source needs two more names to keep the scheme complete.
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
  // Disconnected and Reconnected each have a twin for the opponent, so the category alone says
  // whose connection is meant. OpponentTimedout has no such counterpart.
  static constexpr const char* USER_EVENT_Disconnected = "Disconnected";
  static constexpr const char* USER_EVENT_OpponentDisconnected = "OpponentDisconnected";
  static constexpr const char* USER_EVENT_Reconnected = "Reconnected";
  static constexpr const char* USER_EVENT_OpponentReconnected = "OpponentReconnected";
  static constexpr const char* USER_EVENT_OpponentTimedout = "OpponentTimedout";
  static constexpr const char* USER_EVENT_TournamentButtonClicked = "TournamentButtonClicked";
  // Three separate categories: a count of exactly "Error" leaves out the two more specific ones
  // below.
  static constexpr const char* USER_EVENT_Error = "Error";
  static constexpr const char* USER_EVENT_CommunicationsError = "CommunicationsError";
  static constexpr const char* USER_EVENT_DataConflictError = "DataConflictError";
  // LogUserMetric takes an int, so a fractional frame rate has to be rounded or cut before it is
  // logged.
  static constexpr const char* USER_EVENT_FPS = "FPS";

  MetricsManager();
  ~MetricsManager() override;

  // Held in memory, so entries not yet uploaded are lost with the object. With the limit of 40, a
  // queue of 40 still waits and the 41st entry makes it too long.
  std::vector<GameMetricsEvent> gameEvents;
  // Kept apart from gameEvents so that either queue can be saved without touching the other.
  std::vector<UserMetricsEvent> userEvents;
  // Test it before reading, since dereferencing an empty optional is undefined behaviour.
  std::optional<DateTime> timeOfLastUserEventInSession;  // none: no session runs

  /* LOGGING */
  void LogUserMetric(const std::string& category, int value, const std::string& sc, const std::string& ssc) override;
  // The caller gives nothing but the category; any further detail has to come from the manager's
  // side.
  void LogUserGameMetric(const std::string& category) override;
  void LogGameMetric(const std::string& userID, const std::string& category, int value, Card* card = nullptr,
                     Ability* ability = nullptr, const std::string& overrideCardID = "") override;
  // The flags choose independently: (false, true) concerns game events alone. Both are bool, so
  // swapped arguments still compile.
  void SaveMetricsToDatastore(bool user, bool game) override;
  // Drops both queues (the app back from a match).
  void Restart();

  /* THE MATCH */
  int GetGameType() const override;
  std::string GetGameLevelID() const override;

  /* SESSION */
  void LogUserRegistration();
  // The flag has no default, so every caller must decide about the user property.
  void LogUserReturn(bool updateUserProperty);
  // The three session calls take no time, so the clock is not the caller's concern. Their common
  // state is timeOfLastUserEventInSession, where an empty value stands for no session.
  void StartSession();
  void ContinueSession();
  void StopSession();
};

}  // namespace korvath
