#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "metagame/AllianceData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class AllianceMemberView;
class AllianceMembersDialog;
class AllianceView;
class Dialog;
class JoinAllianceDialog;
class SceneObject;

// The player's alliance, as the backend last answered it, and every alliance operation. All
// state lives on the backend: each successful answer replaces the records whole, and the screens
// are rebuilt from them. Alliances are online only.
class AllianceManager : public Component {
 public:
  static constexpr InContext<&MatchContext::allianceManager> instance{};
  static constexpr int MAX_MEMBERS_FOR_INVITE = 9;
  static constexpr int REWARD_PER_WINNER = 10;

  // Templates and parents, set on the scene.
  std::string allianceViewTemplate, allianceViewComingSoonTemplate, joinAllianceDialogTemplate,
      allianceMembersDialogTemplate, allianceMemberViewTemplate, allianceDocViewItemTemplate;
  Ref<SceneObject> allianceViewParent;
  Ref<SceneObject> dialogParent;
  std::function<void()> goOnline;  // the menu's road back online: the main menu, then going online

  Ref<AllianceView> allianceView;
  Ref<AllianceView> allianceViewComingSoon;
  Ref<JoinAllianceDialog> joinAllianceDialog;
  Ref<AllianceMembersDialog> allianceRequestsDialog;
  Ref<AllianceMembersDialog> allianceCollectRewardDialog;

  std::optional<AllianceData> allianceData;
  std::optional<AllianceDoc> allianceDoc;
  std::vector<AllianceDoc> allianceInvites;
  std::vector<AllianceDoc> availableAlliances;
  Ref<Dialog> loadingDialog;

  AllianceManager();
  ~AllianceManager() override;
  void Awake() override;

  /* OPERATIONS */
  void Load();
  void AllianceGetMyData();
  void AllianceCreateOrEdit(bool create);
  void AllianceInvite();
  void RequestAllianceMembership(const std::string& allianceId, const std::string& allianceName);
  void JoinInvitedAlliance(const std::string& allianceId);
  void AllianceRemoveInvite(const std::string& allianceId);
  void AllianceQuit();
  void AcceptAllianceMembershipRequest(const std::string& playerId, const std::string& playerName);
  void RemoveAllianceMember(const std::string& userId, AllianceMemberView* memberViewObjectToRemove,
                            bool showConfirmationDialog, const std::string& memberName);
  void RemoveMember(const std::string& userId, AllianceMemberView* memberViewObjectToRemove);
  void AllianceCollectReward();
  void CollectRewardFromDialog(AllianceMembersDialog& dialog);  // the reward dialog's collect button
  void AllianceRequests();
  void AllianceJoin();
  void AllianceListAlliances();
  void AllianceUpdateWin();
  void AllianceCheat();

  /* QUERIES */
  bool IsMemberOfAlliance() const;
  bool IsOwner() const;
  bool IsRewardAvailable() const;
  bool AreRequestsPresent() const;
  static bool HasWonYesterday(const AllianceMember& am);
  static bool HasWonToday(const AllianceMember& am);
  static std::string GetRecencyString(const AllianceMember& am);
  // A player's text as the screens show it: with listed words removed (and markup off).
  static std::string Shown(const std::string& text);

  /* APPLYING ANSWERS */
  void UpdateAllianceData(const nlohmann::json* newAllianceData);
  void UpdateInvites(const nlohmann::json* inviteList);
  void UpdateAvailableAlliances(const nlohmann::json* newAvailableAlliances);
  void UpdateAllianceDocAndMemberView(const nlohmann::json* newAllianceDoc);

  /* SCREENS */
  void InstantiateAllianceViewIfNecessary();
  void SetupJoinAllianceDialog();
  void SetRequestsButtonVisibility();
  void AddOwnerButtonsIfNecessary();

  void ShowLoadingDialog();
  void HideLoadingDialog();
  void NotifyFakeUserNameErrorAfterDelay(const std::string& playerName);
  void LogErrorAfterFrame(const std::string& message);

 private:
  static bool Offline();
  void Message(const std::string& title, const std::string& text, int okSlot);
  static void Metric(const std::string& name, int value = 1, const std::string& sc = "", const std::string& ssc = "");
  // The text as players may show it to others: listed words and anything but word characters,
  // periods and white space removed.
  static std::string Filtered(const std::string& text);
  void RebuildMemberRows();
  AllianceMemberView* AddMemberRow(SceneObject& parent);
};

}  // namespace korvath
