#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "metagame/ProfileBackend.h"
#include "metagame/User.h"
#include "platform/network/IBackendService.h"
#include "platform/runtime/Component.h"

namespace korvath {

class LocalStorageManager;

// The backend client: every backend operation of the game, in one frame. An operation takes its
// offline path while the app is offline (or no server is set); otherwise it sends its request and,
// on the answer, applies it to the User or hands the failure to HandleGSError. Every operation
// with a callback calls it back, also offline, on failure and when it sends nothing.
class BackendClient : public Component, public ProfileBackend {
 public:
  using Callback = std::function<void(bool success)>;
  using LoginCallback = std::function<void(bool success, bool refused)>;
  using Action = std::function<void()>;
  using RewardCallback = std::function<void(bool success, int coinsGranted)>;
  // A claim with its reward: what the server (offline the local save) booked.
  using GrantCallback = std::function<void(bool success, const User::GrantedReward& granted)>;
  // The pack as booked: the server's draw online, the local save's booking of the drawn pack offline.
  using PackCallback = std::function<void(bool success, const User::CardPackData& opened)>;

  // The list wrappers sent as JSON attributes.
  struct CardIDsList {
    std::vector<std::string> cardIDs;
  };
  struct CompletedIntroQuestsList {
    std::vector<std::string> completedIntroQuests;
  };
  struct QuestDataList {
    std::vector<User::QuestData> quests;
  };

  static constexpr InContext<&MatchContext::backendClient> instance{};
  static constexpr int API_VERSION = 7;

  // The backend client library, set on the scene through SetBackend (none: the game plays offline).
  IBackendService* backend = nullptr;
  // Uses the service and hooks its authenticated and availability notifications.
  void SetBackend(IBackendService* service);
  // Settings of the edition.
  std::string supportContact = "support@korvath.game";
  std::string storePageURL = "https://korvath.game/update";

  bool _logUserRegistration = false;
  int _loginRetryAfterSeconds = 0;
  bool _logUserReturn = false;
  std::string _lastLoggedUserReturn;

  BackendClient();
  ~BackendClient() override;
  void Awake() override;
  void Update() override;

  /* FRAME AND FAILURES */
  void HandleGSError(const std::string& errorMessage, const nlohmann::json& errors, bool showUserFacingError,
                     Action retryCallback, Action offlineCallback, Action errorCallback);
  void ShowTimeoutDialog(Action retryCallback, Action offlineCallback);
  void SaveGameMetrics(const std::string& data, Callback onComplete);
  void SaveGameLog(const std::string& id, const std::string& data, Callback onComplete);
  void TestPopulateLeaderboard();

  /* ACCOUNT DOWNLOAD */
  void RefreshAccountDetails(Callback onComplete = nullptr);
  void ProcessVersionCheckResponse(const nlohmann::json& scriptData);
  void VersionCheck(Callback onComplete);
  void AddVendor(const std::string& vendor, Callback onComplete = nullptr);

  /* ACCOUNT OPERATIONS */
  void RegisterPlayer(const std::string& userName, const std::string& password, const std::string& displayName,
                      LoginCallback onComplete);
  void AuthenticatePlayer(const std::string& userName, const std::string& password, LoginCallback onComplete);
  // After a refused login: the seconds the server asks to wait before the next try (after too
  // many failed logins), else 0.
  int loginRetryAfterSeconds() const { return _loginRetryAfterSeconds; }
  void PlavoraAuthenticatePlayer(const std::string& userID, const std::string& authToken, Callback onComplete);
  // The server changes a password only with the current one.
  void ChangePassword(const std::string& currentPassword, const std::string& password, Callback onComplete);
  void SaveEmail(const std::string& email, Callback onComplete = nullptr);
  void Logout();

  /* PROGRESS EVENTS */
  // The developer console's coins; the server takes them from admins only.
  void AddCoins(int coins, const std::string& metricSC, const std::string& metricsSSC, Callback onComplete);
  // Rewards the server decides and books; the callback has the coins it granted. Offline the
  // tutorial's 50 coins or the chest's offlineCoins are booked in the local save. A
  // match's chest names the kind of match and its result; the server takes the tier from them and
  // from what it booked of the match.
  void ClaimTutorialReward(const std::string& tutorialID, RewardCallback onComplete);
  // A rewarded match starts with the server's ticket: the seed to play it from. Offline, or when
  // the server cannot deal one, the callback has false and the match pays nothing online.
  using TicketCallback = std::function<void(bool success, const std::string& ticketID, int32_t seed)>;
  void StartMatch(int gameType, const std::string& levelID, TicketCallback onComplete);
  // The end of a match on a ticket: the server checks its record and books what it earned (quest
  // progress, a won campaign level, the ladder's outcome); the chest is claimed after it.
  void BookMatch(const std::string& ticketID, int gameType, const std::string& resultWord, const std::string& record,
                 Callback onComplete);
  // The chest of the booked match on ticketID; offline the chest's offlineCoins go into the save.
  void ClaimGameReward(const std::string& ticketID, const std::string& resultWord, int offlineCoins,
                       RewardCallback onComplete);
  // After the quest left the saved list complete (its claim): the server grants the quest's reward
  // from its own table and the request names only the quest; offline the local save books the
  // same for the quest as it was held.
  void ClaimQuestReward(const User::QuestData& quest, GrantCallback onComplete);
  void AddScience(int science, const std::string& metricSC, const std::string& metricsSSC, Callback onComplete);
  void SetTutorialCompleted(const std::string& tutorialID, Callback onComplete) override;
  void AddFlag(const std::string& flag, Callback onComplete = nullptr, bool triggerOfflineError = false) override;
  void RemoveFlag(const std::string& flag, Callback onComplete = nullptr, bool triggerOfflineError = false);
  void CraftCard(int science, const std::string& cardID, Callback onComplete);
  void BuyCardPack(int coins, int cardPacks, Callback onComplete);
  void AddCustomEmote(const std::string& emote, int coins, Callback onComplete);
  void BuyCampaign(int coins, const std::string& campaignID, int numParts, Callback onComplete);
  void SetCompletedCampaignLevel(const std::string& campaignID, int levelCompleted, Callback onComplete);
  void ClaimCampaignReward(const std::string& campaignID, int levelClaimed, GrantCallback onComplete);
  void SetRivalData(const std::string& rivalID, const User::RivalData& rivalData, int scienceCost, Callback onComplete,
                    bool doNotUpdateClientRivalDataOnReturn = false, bool doNotNotifyOnFailure = false) override;
  // Online the server draws the pack and the request carries only the intent; offline the pack
  // drawn on the device is booked in the local save.
  void OpenCardPack(const User::CardPackData& cardPackData, PackCallback onComplete);
  void SetCurrentQuests(const std::vector<User::QuestData>& questDatas, const std::optional<std::string>& completedIntroQuestID,
                        std::optional<int> lastQuestTime, std::optional<int> lastQuestDismissTime, Callback onComplete) override;
  void OfflineMergeCompletedGames(int completedSoloGames, Callback onComplete) override;
  void OfflineMergeMatch(const OfflineMatch& match, Callback onComplete) override;
  void OfflineMergeCurrencies(int coins, int cardPacks, Callback onComplete) override;
  void OfflineMergeUnlockedCards(const std::vector<std::string>& cardIDs, Callback onComplete) override;
  void OfflineMergeOwnedCampaigns(const std::string& campaignID, int numParts, int levelCompleted, int levelClaimed,
                                  Callback onComplete) override;
  void OfflineMergeCompletedIntroQuests(const std::vector<std::string>& completedIntroQuests,
                                        Callback onComplete) override;
  void ResetUserCheat();

  /* MONTHLY LADDER */
  void GetUserStats(const std::string& monthType, Callback onComplete);
  void UpdateUserStats(int score, int wins, int losses, int abandons, int ties, Callback onComplete);
  // The claim books the previous month's coins on the server; the callback has them.
  void ClaimMonthlyStatsReward(int science, RewardCallback onComplete);
  void UpdateUserStatsOnClient(const nlohmann::json& scriptData, const std::string& monthType);

  /* ALLIANCES: the callbacks receive the result text ("success", the server's reason, "You are
     offline." or "Could not contact server.") */
  using ResultCallback = std::function<void(const std::string& result)>;
  void AllianceLogBackendEvent(const std::string& eventKey,
                                  const std::optional<std::map<std::string, std::string>>& eventAttributes,
                                  ResultCallback onComplete);
  void AllianceChangeMember(const std::string& userId, int newMemberStatus, ResultCallback onComplete);
  void AllianceCollectReward(ResultCallback onComplete);
  void AllianceListAlliances(ResultCallback onComplete);
  // The whole alliance state of an answer, handed to the alliance manager.
  void UpdateAllianceData(const nlohmann::json& scriptData);

  /* LIST REBUILDS (also the account download's) */
  // keepUnsavedPins: a record whose pins changed here and are not booked yet keeps its pins and mark.
  void UpdateUserUnlockedRivals(const nlohmann::json& list, bool keepUnsavedPins = false);
  void UpdateUserCurrentQuests(const nlohmann::json& list);
  // The reply's "ownedCampaigns" list, when it has one, replaces the profile's.
  void UpdateUserOwnedCampaigns(const nlohmann::json& data, bool saveLocally);

  // The typed reads of script data: whole numbers held to the int range, none when absent.
  static std::optional<int> ReadInt(const nlohmann::json& data, const char* key);
  static std::optional<bool> ReadBool(const nlohmann::json& data, const char* key);
  static std::string ReadString(const nlohmann::json& data, const char* key);  // "" when absent
  static std::vector<std::string> ReadStrings(const nlohmann::json& data, const char* key);

 private:
  struct Request;  // one call's event, error text and actions
  bool Offline() const;
  User* user() const;
  void Send(Request request);
  // Every named event goes out here: an answer that tells the save count its event made brings the
  // profile's count (and the file's) up to it, and the local save learns that save as this device's.
  void SendEvent(const std::string& eventKey, const nlohmann::json& attributes, BackendCallback done);
  // The service outlives the scenes: an answer that arrives after this client's scene is gone is
  // dropped, as the objects its caller waited with are gone too.
  BackendCallback WhileAlive(BackendCallback answer);
  // The offline road through the operation's local twin: its answer, a refresh, the callback.
  void Twin(const std::function<bool(LocalStorageManager&)>& twin, const Callback& onComplete, bool refresh = true);
  void SaveLocally();
  void Refresh();
  // A claim's answer: the lists and currencies it changed, and what it granted.
  User::GrantedReward ApplyGrant(const nlohmann::json& data);
  void ApplyAccount(const BackendResponse& response, const Callback& onComplete);
  // A flag call's answer: the stored flags, a refresh, the callback.
  void ApplyFlags(const nlohmann::json& data, const Callback& onComplete);
  void Login(bool registration, const std::string& userName, const std::string& password,
             const std::string& displayName, LoginCallback onComplete);
  void OnAuthenticated(const std::string& userID);
  void SendAlliance(const std::string& eventKey, const nlohmann::json& attributes, const std::string& errorMessage,
                    std::function<void(const nlohmann::json& scriptData, const std::string& result)> onAnswer);
};

// Record-to-JSON of the records sent as attributes: one key per field, in declaration order.
nlohmann::json ToJson(const User::RivalData& rival);
nlohmann::json ToJson(const User::QuestData& quest);
nlohmann::json ToJson(const User::CardPackData& pack);

}  // namespace korvath
