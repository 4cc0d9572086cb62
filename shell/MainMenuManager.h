#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/MatchContext.h"
#include "engine/MatchProfile.h"
#include "engine/MatchShell.h"
#include "metagame/NewUserAdjustor.h"
#include "metagame/User.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/IUserFlags.h"
#include "shell/WebAddresses.h"

namespace korvath {

class Canvas;
class CardPack;
class Dialog;
class GlowBadge;
class NetworkPlayer;
class RoomMatchmaker;
class SceneObject;
class SettingsUI;
class Button;
class Text;

// A kind of match the shell starts: what a rematch repeats. Campaign levels and tutorials go
// through their own entry points.
enum class MatchRoad { None, VsComputerNormal, VsComputerHard, PassAndPlay, AIOnly, Campaign, Tutorial, Online, Replay };

// The roads the shell hands to the rest of the game: set by the scene that hosts the menus.
struct ShellRoads {
  std::function<void(MatchRoad road)> startMatch;  // builds and starts the match
  std::function<void()> returnToMenu;       // after HandleGameOver: the menus of a fresh scene
  std::function<void()> quit;               // the settings' quit button
  // Campaign levels and tutorials, by id, once their matches exist; false: not yet.
  std::function<bool(const std::string& levelID)> campaignLevel;
  std::function<bool(const std::string& tutorialID)> tutorial;
  // An online match on the game server, in the friend room of a password ("": matchmaking);
  // false: no server to play on.
  std::function<bool(const std::string& friendPassword)> onlineMatch;
  std::function<void(const std::string& url)> openPage;  // the system's browser or store app
};

// The menu controller: start-up, the shell refresh, the views, the roads into a match, the end
// of a match, the login dialogs and the settings panel. The scene sets its references; every
// subsystem calls RefreshUI after changing something the shell shows. It is the match's shell, and
// gives the match its profile.
class MainMenuManager : public Component, public IUserFlags, public MatchShell, public MatchProfile {
 public:
  static constexpr InContext<&MatchContext::mainMenuManager> instance{};
  static constexpr const char* GAME_VERSION = "3.21";
  static constexpr int RECONNECT_SECONDS_TOTAL = 60;

  MainMenuManager();
  ~MainMenuManager() override;

  /* PROFILE */
  User user;
  NewUserAdjustor newUserAdjustor{user};
  // As the match reads it.
  std::string userID() const override { return user.userID; }
  std::string displayName() const override { return user.displayName; }
  const std::vector<std::string>& unlockedCards() const override { return user.unlockedCards(); }
  int science() const override { return user.science; }
  std::string rivalID() override { return user.rivalID(); }
  std::vector<std::string> pinnedCardsForSelectedRival() override { return user.pinnedCardsForSelectedRival(); }
  std::vector<std::string> pinnedCardsForRival(const std::string& rivalID) override {
    return user.GetPinnedCardsForRival(rivalID, true);
  }
  int rivalXP(const std::string& rivalID) const override;
  int experienceLevel() const override { return newUserAdjustor.experienceLevel(); }
  int GetTimePerTurn(int remotePlayerUserExperienceLevel) const override {
    return newUserAdjustor.GetTimePerTurn(remotePlayerUserExperienceLevel);
  }
  int GetTimePerCombatTurn(int remotePlayerUserExperienceLevel) const override {
    return newUserAdjustor.GetTimePerCombatTurn(remotePlayerUserExperienceLevel);
  }
  void SetupFirstDraft() const override { newUserAdjustor.SetupFirstDraft(); }
  bool fastMode() const override { return user.HasFlag(User::USERFLAG_SETTING_FAST_MODE); }
  void SetFastMode(bool fast) override;

  /* SCENE REFERENCES */
  Ref<RoomMatchmaker> roomMatchmaker;  // the match scene's room manager
  Ref<Canvas> gameCanvas;                   // the match layer
  Ref<Canvas> phoneCanvas;                  // the menu layer
  // The seven views, in their fixed order: cards, rivals, main menu, pack opening, shop,
  // campaigns, Empire.
  std::array<Ref<SceneObject>, 7> views;
  static constexpr int MAIN_MENU_VIEW = 2;
  static constexpr int SHOP_VIEW = 4;
  static constexpr int CAMPAIGNS_VIEW = 5;
  static constexpr int EMPIRE_VIEW = 6;
  Ref<SceneObject> gameView;
  Ref<SceneObject> settingsDialog;
  Ref<SettingsUI> settingsUI;
  Ref<SceneObject> offlineButton;
  Ref<SceneObject> changeUserButton;
  Ref<SceneObject> rematchButton;  // shown after a match: the same road again
  Ref<SceneObject> splashScreen;   // an image with one text child
  Ref<Text> userNameText;
  Ref<Text> coinsText;
  Ref<Text> reconnectText;
  Ref<Text> noticeText;  // the one line saying why the game plays offline
  Ref<CardPack> cardPackBadge;  // the main menu's pack badge
  Ref<GlowBadge> empireButtonBadge;  // glows for a quest or an alliance reward to collect
  ShellRoads roads;
  WebAddresses webAddresses;

  /* KIND OF MATCH: the match's road, which the roads below set */
  using Road = MatchContext::Road;
  static constexpr InContext<&MatchContext::road, &Road::isOfflineGame> isOfflineGame{};
  static constexpr InContext<&MatchContext::road, &Road::isLocalFriendGame> isLocalFriendGame{};
  static constexpr InContext<&MatchContext::road, &Road::isFakeMPGame> isFakeMPGame{};
  static constexpr InContext<&MatchContext::road, &Road::fromReplay> fromReplay{};
  static constexpr InContext<&MatchContext::road, &Road::secondSeatRivalID> secondSeatRivalID{};
  static constexpr InContext<&MatchContext::road, &Road::startNewGameSearchTime> startNewGameSearchTime{};
  bool attemptingToPlay = false;
  std::string privateRoomName;  // the online road's friend password while no room manager holds it
  std::string matchmakingStatus;  // what the search shows; "" while there is none
  MatchRoad lastRoad = MatchRoad::None;  // the road of the last match, for its rematch

  /* CONNECTION */
  bool isOffline = false;
  void GoOffline();
  void GoOnline();
  static bool CanGoOffline() { return true; }
  bool localPlayerDisconnected = false;
  bool remotePlayerDisconnected = false;
  bool reconnectInProgress = false;
  int reconnectAttempts = 0;
  int reconnectSecondsLeft = RECONNECT_SECONDS_TOTAL;  // counted down by the reconnection wait
  int totalReconnectAttemptsThisGame = 0;
  bool remoteDeviceRunningGame = false;
  void SetRemotePlayerInfo(bool runningGame) override { remoteDeviceRunningGame = runningGame; }
  bool connected() const override { return !localPlayerDisconnected && !remotePlayerDisconnected; }
  Reconnection reconnection() const override {
    return {localPlayerDisconnected, remotePlayerDisconnected, reconnectAttempts, reconnectSecondsLeft};
  }
  bool shownGDPRDialogThisSession = false;
  bool loggedLoadEvent = false;  // the app-loaded metric went out this run (the host keeps it across scenes)
  double timeSinceLastVersionCheck = 0;  // scene seconds at the last client version check

  /* START-UP AND SHELL */
  void Start() override;
  void Init();
  void MainMenu();
  void RefreshUI();
  void ToggleSplashScreen(bool active);
  void SwitchActiveView(SceneObject* newActiveView);
  bool gameCanvasVisible() const override;
  void TogglePhoneScreenAsMainCanvas(bool gameLayer);
  // The edition's store label.
  static std::string GetVendor() { return "Google"; }

  /* VIEWS: until their own screens exist, each opens its panel with its title */
  void CardsView();
  void RivalsView();
  void OpenCardPackView();
  void ShopView();  // the card-pack button: open a pack, buy one, or say what one costs
  void CampaignsView();
  void EmpireView();
  void ShowLearnDialog();
  void ShowComingSoon(const std::string& what);
  void OpenShopView();  // the shop's tabs and tiles
  Dialog* AskAndBuyCardPack(bool firstTime);

  /* POP-UP CHAIN AND MARKETING */
  // The reason for a pass of the pop-up chain.
  enum class ShowDialogAfterAction {
    JustSkippedWelcomeScreen = 0,
    JustClosedANewUserDialog = 1,
    JustCompletedATutorialAndThereAreMore = 2,
    JustLoadedMainMenu = 3,
    JustCompletedAGame = 4,
    JustExitedRulesheet = 5,
    JustLoadedAccount = 6,
    JustCompletedCampaignGame = 7,
  };
  // The pass the end of the last match asks for (a tutorial with more to come, a campaign level),
  // run by the next menus once their profile is loaded.
  std::optional<ShowDialogAfterAction> afterMatch;
  void RunChainAfterMatch();
  Ref<SceneObject> learnButton;
  std::string steamMarketingImage;   // templates of the promotions' pictures (MarketingDialogImage)
  std::string mobileMarketingImage;
  Ref<Dialog> _newUserDialog;          // the open welcome dialog, learn tip or first buy-a-pack offer
  Ref<Dialog> _premiumMarketingDialog;  // the open marketing or rating dialog
  void CheckAndShowAllDialogs(ShowDialogAfterAction afterAction);
  void HandleIntroDialogSubmit(Dialog* dialog);
  void LaunchTutorialVideo();
  void CheckAndShowGDPRDialog(bool preRegister);
  void CheckAndShowSteamStoreDialog(int first, int second, int third);
  void CheckAndShowMobileStoreDialog(int first, int second, int third);
  void CheckAndShowRatingsDialog(int first, int second);
  void ShowRatingsDialog();
  void ShowMarketingDialog(bool mobile);
  // The button opens url when the pointer goes down on it, after logging the metric.
  void AddMarketingLinkToButton(Button* buttonToModify, const std::string& url,
                                const std::optional<std::string>& eventCategory,
                                const std::optional<std::string>& eventSubcategory, std::function<void()> onClick);
  void OpenPage(const std::string& url);
  void OpenLinkJSPlugin(const std::string& url);

  /* BATTERY SAVER AND SETTINGS */
  bool IsBatterySaverEnabled() const { return _batterySaverEnabled; }
  void UpdateBatterySaverEnabled(bool enabled, bool persistChange);
  void UpdateTargetFrameRate();
  void ToggleSettingsDialog();
  bool settingsDialogShown() const;

  /* ROADS INTO A MATCH */
  void ShowPlayDialog();
  void HandlePlayDialogSubmit(Dialog* dialog);
  void ShowSoloDialog();
  void HandleSoloDialogSubmit(Dialog* dialog);
  void ShowPlayOnlineDialog();
  void HandlePlayOnlineDialogSubmit(Dialog* dialog);
  void PlayVsAnyone();
  void PlayVsFriendOnline();
  void HandlePlayVsFriendSubmit(Dialog* dialog);
  void PlayOnline();
  void SetupForOfflineGame();
  // The disguised computer game: an offline match whose second seat is the computer.
  void FakeMP();
  void Solo(float difficulty);
  void PlayVsFriendLocal();
  void CampaignGame(const std::string& levelID);
  void StartTutorial(const std::string& tutorialID);
  void AIOnly();
  void FromReplay();  // the stored match record (the last match of the run) played again, offline
  void Rematch();
  void OnGameStarted() override;

  /* MATCH END AND RECONNECTION */
  void HandleGameOver();
  // Refills the quests and opens the quests dialog with onComplete when their state changed since
  // a quests view last showed them; otherwise runs onComplete at once.
  void CheckAndShowQuestsDialog(std::function<void()> onComplete);
  void OnNetworkPlayerDestroyed(NetworkPlayer* networkPlayer) override;
  void OnPlayersReconnected() override;
  void ReconnectAfter(float seconds);
  void StartWaitingForReconnection();
  void WaitForReconnection();
  // The length of a wait after this many earlier waits in the match: 60, 50, ... down to 15.
  static int ReconnectWaitSeconds(int waitsBefore);

  /* LOGIN AND REGISTRATION */
  void ShowOnlineOrOfflineDialog();
  void HandleAccountButton();
  void ShowLoginOrRegisterDialog(bool cancelable);
  void HandleLoginOrRegisterSubmit(Dialog* dialog);
  void ShowChangePasswordDialog();
  // The portal login with a portal user's id and game auth token; the token is never logged.
  void HandlePlavoraAuthentication(const std::string& userId, const std::string& authToken);
  Dialog* loginFlowDialog() const { return _loginFlowDialog.Get(); }

  /* DEVELOPER CONSOLE */
  void PrintQuestStatus();
  void DisconnectLocalPlayer();
  void AddCardPackOnClientCheat();  // on this device only: nothing is sent or saved
  void ShowPlavoraLoginDialog();
  void CompleteNextTutorial();
  void ClaimQuestCheat();
  void ResetQuestTimers();

  /* USER FLAGS, as the audio switches write them */
  bool loaded() const override { return user.loaded; }
  void AddFlag(const std::string& flag) override;
  void RemoveFlag(const std::string& flag) override;

 private:
  static void RegisterConsoleCommands();
  void StartRoad(MatchRoad road);
  void RefreshMatchmakingStatus();
  void OpenView(int index);
  bool BackendAvailable() const;
  bool BackendAuthenticated() const;

  bool _batterySaverEnabled = false;
  bool _pendingLoginActive = false;
  Ref<Dialog> _loginFlowDialog;
  Ref<Dialog> _plavoraManualLoginDialog;
  Continuation _splashRoutine;  // the splash text's cycle while the splash shows
  Continuation _reconnectWait;     // the running wait, one second a step
  Continuation _reconnectAttempt;  // the scheduled rejoin attempt
};

}  // namespace korvath
