/*
 * Runs the shell around a match: the main menu and its views, the login flow, the dialogs that
 * choose a kind of game, and the return to the menu afterwards. Nearly all of it works by changing
 * a few shared flags (isOffline, attemptingToPlay, user.loaded, lastRoad) and then calling
 * RefreshUI, which derives the visible state from them and may itself open the login prompt.
 * Offline roads go through StartRoad and online ones through PlayOnline; attemptingToPlay blocks a
 * second start until OnGameStarted or Init clears it. HandleGameOver notes which dialog pass is
 * due before Init wipes the match state, and RunChainAfterMatch runs that pass once a profile is
 * loaded. The login dialogs form a chain in which _loginFlowDialog and _pendingLoginActive keep a
 * refresh from stacking a second prompt on the first.
 */
#include "shell/MainMenuManager.h"

#include <cmath>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/AllianceManager.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestManager.h"
#include "metagame/QuestsDialog.h"
#include "metagame/QuestsView.h"
#include "opponents/AIPlayer.h"
#include "platform/console/DevConsole.h"
#include "platform/network/IRoomService.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "presentation/GlowBadge.h"
#include "presentation/PresentationSeams.h"
#include "opponents/RoomMatchmaker.h"
#include "scripted/TutorialDialog.h"
#include "scripted/TutorialManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/CardPack.h"
#include "shell/CardsView.h"
#include "shell/LoadoutDialog.h"
#include "shell/OpenCardPackView.h"
#include "shell/CampaignsView.h"
#include "shell/RivalsView.h"
#include "shell/EmpireView.h"
#include "shell/SettingsUI.h"

namespace korvath {
namespace {

// Seconds for each step of the splash animation; its four labels make a full cycle of two seconds.
constexpr float kSplashStep = 0.5f;
constexpr int kNormalFrameRate = 60;
constexpr int kBatterySaverFrameRate = 30;
constexpr float kSecondsBetweenVersionChecks = 60;

// Without a metrics manager the value is dropped silently, so callers need no check of their own.
void Metric(const std::string& category, int value) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, value, MainMenuManager::GetVendor(), "");
}

// The login flow's metrics: seconds since the scene loaded.
void LoginMetric(const std::string& category, Runtime& runtime) {
  // Rounded to the nearest whole second, so 2.4 is logged as 2 and 2.6 as 3.
  Metric(category, static_cast<int>(std::lround(runtime.time().unscaledTime)));
}

DialogManager* Dialogs() { return DialogManager::instance; }

}  // namespace

// The newest manager takes over all four registrations, even while an older one still exists.
MainMenuManager::MainMenuManager() {
  instance = this;
  MatchShell::instance = this;
  MatchProfile::instance = this;
  PresentationSeams::userFlags = this;  // from the start: switches turned before the first frame are kept
  RegisterConsoleCommands();
}

// Each pointer is cleared only if it still refers to this object. When a new shell is built before
// the old one is destroyed, the old destructor must not unhook its successor.
MainMenuManager::~MainMenuManager() {
  if (instance == this) instance = nullptr;
  if (MatchShell::instance == this) MatchShell::instance = nullptr;
  if (MatchProfile::instance == this) MatchProfile::instance = nullptr;
  if (PresentationSeams::userFlags == this) PresentationSeams::userFlags = nullptr;
}

// ---- start-up and the shell ----------------------------------------------------------------------

void MainMenuManager::Start() {
  // The hooks capture nothing and look up instance when called, so they do nothing once the
  // manager is gone and reach the newer one after a replacement.
  PresentationSeams::openPage = [](const std::string& url) {
    if (instance) instance->OpenPage(url);
  };
  PresentationSeams::rulesSheetClosed = [] {
    if (instance) instance->CheckAndShowAllDialogs(ShowDialogAfterAction::JustExitedRulesheet);
  };
  UpdateTargetFrameRate();
  if (settingsDialog) settingsDialog->SetActive(false);
  // Counting starts here, so the first version check from MainMenu comes more than a minute after
  // the scene starts.
  timeSinceLastVersionCheck = runtime().time().unscaledTime;
  // Only the scene that hosts the menus runs the shell; a bare match scene stays as it is built.
  if (!views[MAIN_MENU_VIEW]) return;
  Init();
  // Comes after Init, so the menu is already up when a pass left over from the last match opens
  // its dialogs.
  RunChainAfterMatch();
}

// Resets everything that belongs to a single match or search. lastRoad and isOffline are left
// alone: Rematch needs the first, and the second holds until GoOnline.
void MainMenuManager::Init() {
  reconnectInProgress = false;
  // Releases the guard that StartRoad and PlayOnline check; left true, every later attempt to play
  // would return at once.
  attemptingToPlay = false;
  reconnectSecondsLeft = RECONNECT_SECONDS_TOTAL;
  totalReconnectAttemptsThisGame = 0;
  remotePlayerDisconnected = localPlayerDisconnected = false;
  isLocalFriendGame = isFakeMPGame = isOfflineGame = false;
  remoteDeviceRunningGame = false;
  // Discards the running tutorial, which is why HandleGameOver asks about tutorials before it
  // calls Init.
  if (TutorialManager::instance) TutorialManager::instance->ClearTutorial();
  fromReplay = false;
  if (gameView) gameView->SetActive(false);
  MainMenu();
  RefreshUI();
}

void MainMenuManager::MainMenu() {
  SwitchActiveView(views[MAIN_MENU_VIEW].Get());
  RefreshUI();
  // The pass waits for a profile; without one RefreshUI has the splash or the login prompt to deal
  // with.
  if (user.loaded) CheckAndShowAllDialogs(ShowDialogAfterAction::JustLoadedMainMenu);
  const double now = runtime().time().unscaledTime;
  if (user.loaded && now - timeSinceLastVersionCheck > kSecondsBetweenVersionChecks && BackendClient::instance) {
    // Stamped before the request goes out, so returning to the menu again within the next 60
    // seconds sends no second check, whatever the answer. With a stamp of 10, a visit at 70 is
    // still too early and one at 71 checks.
    timeSinceLastVersionCheck = now;
    BackendClient::instance->VersionCheck(nullptr);
  }
}

bool MainMenuManager::BackendAvailable() const {
  BackendClient* client = BackendClient::instance;
  return client && client->backend && client->backend->available();
}

// Says nothing about the profile: a session can be authenticated while user.loaded is still false,
// so callers that need the account test both.
bool MainMenuManager::BackendAuthenticated() const {
  BackendClient* client = BackendClient::instance;
  return client && client->backend && client->backend->authenticated();
}

// Rebuilds the visible state from the flags and can be called at any time, as nearly every method
// here does after a change. It also has side effects: it can open or close login dialogs and
// starts the music.
void MainMenuManager::RefreshUI() {
  // Done before the early return, because a match scene without menus still needs the search line.
  RefreshMatchmakingStatus();
  if (!views[MAIN_MENU_VIEW]) return;  // no menus in this scene
  if (offlineButton) offlineButton->SetActive(false);
  if (changeUserButton) changeUserButton->SetActive(true);

  // The splash and the login prompts.
  if (isOffline) {
    ToggleSplashScreen(false);
    if (Dialog* open = _loginFlowDialog.Get()) {
      // Forgotten before it is closed, so a close handler that calls RefreshUI again finds no
      // login dialog to close a second time.
      _loginFlowDialog = nullptr;
      open->Close();
    }
  } else if (BackendAvailable()) {
    // Three cases follow. Not authenticated: splash and login prompt. Authenticated but the
    // profile not yet loaded: splash alone. Both done: the splash goes away.
    bool accountLoaded = BackendAuthenticated() && user.loaded;
    if (!accountLoaded && !BackendAuthenticated()) {
      ToggleSplashScreen(true);
      ShowOnlineOrOfflineDialog();
    } else {
      ToggleSplashScreen(!accountLoaded);
    }
    // Once a run; it goes to the analytics service alone, never into the backend's queue.
    if (!loggedLoadEvent) {
      loggedLoadEvent = true;
      Metric(MetricsManager::USER_EVENT_AppLoaded, static_cast<int>(std::lround(runtime().time().unscaledTime)));
    }
  } else {
    // With no backend to reach, the splash stays up and the offline button is the way past it.
    ToggleSplashScreen(true);
    if (offlineButton) offlineButton->SetActive(true);
  }
  if (reconnectText) reconnectText->text = localPlayerDisconnected ? "Reconnecting" : "";
  if (rematchButton) rematchButton->SetActive(lastRoad != MatchRoad::None);
  if (settingsUI) settingsUI->RefreshUI();
  // Everything below reads the profile. Until one is loaded the labels and badges keep what they
  // last showed.
  if (!user.loaded) return;

  if (userNameText) userNameText->text = (user.displayName.empty() ? std::string("Login!") : user.displayName) + (user.admin ? "*" : "");
  if (coinsText) coinsText->text = std::to_string(user.coins());
  // The badge is told to light from 100 coins upwards; 99 is not enough.
  if (cardPackBadge) cardPackBadge->RefreshUI(user.coins() > 99);
  if (GlowBadge* empire = empireButtonBadge.Get()) {
    AllianceManager* alliances = AllianceManager::instance;
    const bool waiting = user.HasACompleteQuest() ||
                         (alliances && (alliances->AreRequestsPresent() || alliances->IsRewardAvailable()));
    // Offline the badge stays dark even with a complete quest.
    if (!isOffline && waiting) empire->StartGlow();
    else empire->StopGlow();
  }
  // Reached on every refresh with a loaded profile, so StartMusic has to cope with being called
  // while music is already playing.
  if (AudioManager::instance) AudioManager::instance->StartMusic();
}

// The search's line, from the room manager's state.
void MainMenuManager::RefreshMatchmakingStatus() {
  // The first matching case wins, so the order matters: offline games are always blank, and the
  // switch to a simulated opponent outranks the connection state. The later cases run from waiting
  // in a room, through looking for one, to still connecting.
  RoomMatchmaker* rooms = roomMatchmaker.Get();
  IRoomService* service = rooms ? rooms->service : nullptr;
  // Appended to the public search lines only. A guess of 30 adds "Average wait time: 30 seconds";
  // a friend's game depends on the friend, so its lines leave it out.
  std::string wait = "\n\nAverage wait time: " + std::to_string(rooms ? rooms->avgWaitTimeGuess : 0) + " seconds";
  // Reads the room manager's own copy of the name, which PlayOnline fills before the search
  // begins.
  bool privateGame = rooms && !rooms->privateRoomName.empty();
  if (!service || isOfflineGame) matchmakingStatus = "";
  else if (rooms->switchingToFakeGame) matchmakingStatus = "Waiting for an opponent..." + wait;
  else if (service->IsConnectedAndReady() && !attemptingToPlay) matchmakingStatus = "";
  else if (service->IsConnectedAndReady() && service->inRoom())
    matchmakingStatus = privateGame ? "Waiting for friend..." : "Waiting for an opponent..." + wait;
  else if (service->IsConnectedAndReady())
    matchmakingStatus = privateGame ? "Looking for friend room..." : "Looking for a match..." + wait;
  else if (attemptingToPlay) matchmakingStatus = "Connecting to server...\n\n ";
  else matchmakingStatus = "";
}

// May be called with the same value repeatedly, as RefreshUI does; a running animation is left
// undisturbed.
void MainMenuManager::ToggleSplashScreen(bool active) {
  if (!splashScreen) return;
  bool wasShown = splashScreen->activeSelf();
  splashScreen->SetActive(active);
  if (!active) {
    // The timer is stopped with the splash, otherwise it would go on ticking against a hidden
    // label.
    _splashRoutine.Cancel();
    return;
  }
  // Restarting here would put the label back to "Connecting" on every refresh and the dots would
  // never get far.
  if (wasShown && _splashRoutine.IsRunning()) return;
  Text* text = splashScreen->GetComponentInChildren<Text>(true);
  if (text) text->text = "Connecting";
  // The timer holds a reference it can test instead of a bare pointer, since the splash may be
  // gone when a tick arrives.
  Ref<SceneObject> splash(splashScreen.Get());
  _splashRoutine = InvokeRepeating(kSplashStep, kSplashStep, [splash] {
    Text* label = splash ? splash->GetComponentInChildren<Text>() : nullptr;
    if (!label) return;
    static const char* const kCycle[] = {"Connecting", "Connecting.", "Connecting..", "Connecting..."};
    // The label's own text is the animation state. "Connecting.." is entry 2 and becomes entry 3;
    // entry 3 wraps to 0, because (3 + 1) % 4 is 0. A text outside the cycle is left as it is.
    for (int i = 0; i < 4; ++i)
      if (label->text == kCycle[i]) {
        label->text = kCycle[(i + 1) % 4];
        return;
      }
  });
}

// Exactly one view stays on, as long as the argument is among them. A null argument turns all of
// them off, which is what an empty slot passed by OpenView leads to.
void MainMenuManager::SwitchActiveView(SceneObject* newActiveView) {
  for (const Ref<SceneObject>& view : views)
    if (view) view->SetActive(view.Get() == newActiveView);
}

bool MainMenuManager::gameCanvasVisible() const { return gameCanvas && gameCanvas->isActiveAndEnabled(); }

void MainMenuManager::TogglePhoneScreenAsMainCanvas(bool gameLayer) {
  // The two canvases are always set to opposite states, so the menus and the match are not shown
  // together.
  if (phoneCanvas) phoneCanvas->gameObject().SetActive(!gameLayer);
  if (gameCanvas) gameCanvas->gameObject().SetActive(gameLayer);
}

// ---- offline and online --------------------------------------------------------------------------

void MainMenuManager::GoOffline() {
  Log::Debug("Go offline");
  isOffline = true;
  // Cleared first, so the profile counts as loaded only if the local save says so; otherwise
  // RefreshUI stops before it draws the account's values.
  user.loaded = false;
  if (LocalStorageManager::instance) LocalStorageManager::instance->LoadIntoUser(user);
  RefreshUI();
}

void MainMenuManager::GoOnline() {
  isOffline = false;
  shownGDPRDialogThisSession = false;
  // The device's profile must not pass for the account. Until the account arrives RefreshUI shows
  // the splash, or the login prompt when nobody is authenticated.
  user.loaded = false;
  // An existing session only needs its details fetched again; without one, the RefreshUI below
  // leads to the login prompt.
  if (BackendAuthenticated() && BackendClient::instance) BackendClient::instance->RefreshAccountDetails();
  RefreshUI();
}

// ---- views -----------------------------------------------------------------------------------------

void MainMenuManager::OpenView(int index) { SwitchActiveView(views[index].Get()); }
void MainMenuManager::CardsView() {
  OpenView(0);
  // The word class is needed because this method has the same name as the view type and hides it.
  // The view is activated before Load runs, and a view object without the component is simply
  // shown.
  if (class CardsView* view = views[0] ? views[0]->GetComponent<class CardsView>() : nullptr) view->Load();
  TutorialManager::Fire(TutorialTrigger::COLLECTION_TAB_CLICKED);
}
void MainMenuManager::RivalsView() {
  OpenView(1);
  if (auto* view = views[1] ? views[1]->GetComponent<korvath::RivalsView>() : nullptr) view->Load();
}
void MainMenuManager::OpenCardPackView() {
  OpenView(3);
  if (class OpenCardPackView* view = views[3] ? views[3]->GetComponent<class OpenCardPackView>() : nullptr) view->Load();
}
void MainMenuManager::ShopView() {
  // A pack already owned is opened before another is offered for sale. With no packs, coins equal
  // to the price are enough to reach the purchase, and one coin less gives the notice.
  if (user.cardPacks >= 1) return OpenCardPackView();
  if (user.coins() >= MetagameManager::baseCoinsPerCardPack) {
    AskAndBuyCardPack(false);
    return;
  }
  if (Dialogs())
    Dialogs()->Show("Not enough coins",
                    "Card packs cost .K1. .\n\nEarn coins by playing games and completing missions.", "Okay",
                    std::nullopt, std::nullopt, false, nullptr);
}
void MainMenuManager::CampaignsView() {
  OpenView(5);
  if (auto* view = views[5] ? views[5]->GetComponent<korvath::CampaignsView>() : nullptr) view->Load();
}
void MainMenuManager::EmpireView() {
  // Counted only when the view is not already showing, so pressing its button again adds nothing.
  if (!(views[EMPIRE_VIEW] && views[EMPIRE_VIEW]->activeSelf())) Metric("ViewEmpire", 1);
  OpenView(EMPIRE_VIEW);
  SceneObject* view = views[EMPIRE_VIEW].Get();
  if (auto* empire = view ? view->GetComponent<class EmpireView>() : nullptr) empire->Load();
}

// The tutorial dialog's video button and its closing lead back into the shell.
void MainMenuManager::ShowLearnDialog() {
  TutorialDialog* tutorials = TutorialDialog::Show();
  if (!tutorials) return;
  // The dialog can outlive the shell, so both callbacks test this reference before using it.
  Ref<MainMenuManager> self(this);
  tutorials->launchTutorialVideo = [self] { if (self) self->LaunchTutorialVideo(); };
  tutorials->afterClose = [self] {
    if (self) self->CheckAndShowAllDialogs(ShowDialogAfterAction::JustSkippedWelcomeScreen);
  };
}

void MainMenuManager::ShowComingSoon(const std::string& what) {
  if (Dialogs()) Dialogs()->Show("Coming soon", what, "Okay", std::nullopt, std::nullopt, false, nullptr);
}

// ---- battery saver, settings and the window --------------------------------------------------------

void MainMenuManager::UpdateBatterySaverEnabled(bool enabled, bool persistChange) {
  // Takes effect for this run in any case. persistChange decides whether the choice is also sent
  // as a user flag, so a stored setting can be applied without being written back.
  _batterySaverEnabled = enabled;
  if (persistChange && user.loaded) {
    if (enabled) AddFlag("SaveBattery");
    else RemoveFlag("SaveBattery");
  }
  UpdateTargetFrameRate();
}

void MainMenuManager::UpdateTargetFrameRate() {
  runtime().SetTargetFrameRate(_batterySaverEnabled ? kBatterySaverFrameRate : kNormalFrameRate);
}

void MainMenuManager::ToggleSettingsDialog() {
  if (!settingsDialog) return;
  settingsDialog->SetActive(!settingsDialog->activeSelf());
  // Refreshed on every toggle, so the dialog opens with current values.
  if (settingsUI) settingsUI->RefreshUI();
  settingsDialog->SetAsLastSibling();
}

bool MainMenuManager::settingsDialogShown() const { return settingsDialog && settingsDialog->activeSelf(); }

// ---- roads into a match ----------------------------------------------------------------------------

void MainMenuManager::ShowPlayDialog() {
  if (!Dialogs()) return;
  Dialog* dialog = Dialogs()->Show(std::nullopt, std::nullopt, "Online", "Pass & Play", "vs Computer", true,
                                   [this](Dialog* closed) { HandlePlayDialogSubmit(closed); });
  // The online button is only dimmed while offline, not disabled, so that pressing it can explain
  // why matchmaking is unavailable.
  if (isOffline && dialog->button1)
    if (Image* image = dialog->button1->GetComponent<Image>()) image->color.a = 0.5f;
}

void MainMenuManager::HandlePlayDialogSubmit(Dialog* dialog) {
  // Tested before the plain button 1 case, which would otherwise open the online choices while
  // offline. Closing the dialog without a button matches no case and starts nothing.
  if (dialog->button1Pressed && isOffline) {
    Dialogs()->ShowNoOfflineSupportDialog("Matchmaking games are only available when online.");
  } else if (dialog->button1Pressed) {
    ShowPlayOnlineDialog();
  } else if (dialog->button2Pressed) {
    LoadoutDialog::Show([this] { PlayVsFriendLocal(); }, true);
  } else if (dialog->button3Pressed) {
    ShowSoloDialog();
  }
}

void MainMenuManager::ShowSoloDialog() {
  Dialogs()->Show("Difficulty", std::nullopt, "Normal", "Hard", std::nullopt, true,
                  [this](Dialog* closed) { HandleSoloDialogSubmit(closed); });
}

void MainMenuManager::HandleSoloDialogSubmit(Dialog* dialog) {
  // Dismissing the dialog picks neither button and must not fall through to the hard opponent.
  if (!dialog->button1Pressed && !dialog->button2Pressed) return;
  const float difficulty = dialog->button1Pressed ? AIPlayer::AI_NORMAL : AIPlayer::AI_HARD;
  LoadoutDialog::Show([this, difficulty] { Solo(difficulty); }, false);
}

void MainMenuManager::ShowPlayOnlineDialog() {
  Dialogs()->Show(std::nullopt, std::nullopt, "vs Anyone", "vs Friend", std::nullopt, true,
                  [this](Dialog* closed) { HandlePlayOnlineDialogSubmit(closed); });
}

void MainMenuManager::HandlePlayOnlineDialogSubmit(Dialog* dialog) {
  // ShowPlayOnlineDialog does not look at isOffline itself, so the state is tested here, before
  // either kind of networked game can begin.
  if (isOffline) {
    Dialogs()->ShowNoOfflineSupportDialog("Networked games are only available when online.");
    return;
  }
  if (dialog->button1Pressed) LoadoutDialog::Show([this] { PlayVsAnyone(); }, false);
  else if (dialog->button2Pressed) LoadoutDialog::Show([this] { PlayVsFriendOnline(); }, false);
}

void MainMenuManager::PlayVsAnyone() {
  // A password from an earlier private game would otherwise turn this public search into a private
  // one.
  privateRoomName.clear();
  PlayOnline();
}

void MainMenuManager::PlayVsFriendOnline() {
  Dialog* dialog = Dialogs()->Show("Private Game", "Type a password and tell your friend to use the same.", std::nullopt,
                                   "Play", "Password", std::nullopt, nullptr, true,
                                   [this](Dialog* closed) { HandlePlayVsFriendSubmit(closed); });
  if (dialog->input1) dialog->input1->contentType = ContentType::Password;
}

void MainMenuManager::HandlePlayVsFriendSubmit(Dialog* dialog) {
  // The form has no first button; "Play" is button 2, and anything else counts as cancelling.
  if (!dialog->button2Pressed || !dialog->input1) return;
  // A password that is too short never reaches privateRoomName, so the previous value survives and
  // no search starts.
  if (!RoomMatchmaker::AcceptsPassword(dialog->input1->text())) {
    Dialogs()->Show("Private Game",
                    "The password needs at least " + std::to_string(RoomMatchmaker::MIN_PASSWORD_CHARS) +
                        " characters.",
                    "Okay", std::nullopt, std::nullopt, false, nullptr);
    return;
  }
  privateRoomName = dialog->input1->text();
  PlayOnline();
}

// Online: the match scene's room manager searches; the shell's menus hand the search to a match
// scene of its own, which needs a game server.
void MainMenuManager::PlayOnline() {
  // Stands before the guard, so a tutorial is stopped even when a search is already under way.
  if (TutorialManager::instance) TutorialManager::instance->StopTutorial();
  if (attemptingToPlay) return;
  // Three outcomes: a room manager in this scene searches itself; otherwise the onlineMatch road
  // may take the search; if that is absent or returns false, a notice appears and the player stays
  // free to choose something else.
  if (RoomMatchmaker* rooms = roomMatchmaker.Get()) {
    // Set before MPPlay, so whatever runs during that call already sees a search in progress.
    attemptingToPlay = true;
    rooms->privateRoomName = privateRoomName;
    rooms->MPPlay();
  } else if (roads.onlineMatch && roads.onlineMatch(privateRoomName)) {
    attemptingToPlay = true;
    // Only this branch records the online road, which is what lets Rematch search again.
    lastRoad = MatchRoad::Online;
  } else {
    ShowComingSoon("Online matches need a game server: start the game with --server ws://HOST:PORT.");
  }
  RefreshUI();
}

void MainMenuManager::SetupForOfflineGame() {
  attemptingToPlay = true;
  // Keeps the search line blank for the whole match; Init clears it again.
  isOfflineGame = true;
  if (TutorialManager::instance) TutorialManager::instance->StopTutorial();
  if (roomMatchmaker) roomMatchmaker->ConnectOffline();
}

void MainMenuManager::FakeMP() {
  SetupForOfflineGame();
  isFakeMPGame = true;
  if (GameEngine::instance)
    if (Player* second = GameEngine::instance->GetPlayerByLocation(1))
      second->AddAI(newUserAdjustor.GetFakeMPDifficulty(), std::nullopt);
  RefreshUI();
}

void MainMenuManager::StartRoad(MatchRoad road) {
  if (attemptingToPlay) return;  // a second press while a match is being set up
  // The flags and lastRoad are in place before startMatch is called, because that call may begin
  // the match at once. The refresh in between also brings up the rematch button.
  SetupForOfflineGame();
  lastRoad = road;
  RefreshUI();
  if (roads.startMatch) roads.startMatch(road);
}

void MainMenuManager::Solo(float difficulty) {
  // Difficulty is a threshold, not an exact match: AI_HARD and anything above it takes the hard
  // road, anything below it the normal one.
  StartRoad(difficulty >= AIPlayer::AI_HARD ? MatchRoad::VsComputerHard : MatchRoad::VsComputerNormal);
}

void MainMenuManager::PlayVsFriendLocal() {
  // Set ahead of StartRoad so that the match setup can already read it; Init clears it.
  isLocalFriendGame = true;
  StartRoad(MatchRoad::PassAndPlay);
}

// Campaign levels and tutorials start through the scripted matches' own entry points.
void MainMenuManager::CampaignGame(const std::string& levelID) {
  if (attemptingToPlay) return;
  // A missing hook and a hook that returns false are treated alike and lead to the notice.
  // lastRoad is not changed, so Rematch does not refer to a campaign level.
  if (!(roads.campaignLevel && roads.campaignLevel(levelID)))
    ShowComingSoon("Campaigns are coming soon. Leave feedback below if you have a specific feature request.");
}

void MainMenuManager::StartTutorial(const std::string& tutorialID) {
  if (attemptingToPlay) return;
  Log::Debug("starting tutorial " + tutorialID);
  if (!(roads.tutorial && roads.tutorial(tutorialID))) ShowComingSoon("Tutorials are coming soon.");
}

void MainMenuManager::AIOnly() { StartRoad(MatchRoad::AIOnly); }

void MainMenuManager::FromReplay() {
  // StartRoad has the same guard, but without this one a refused press would still leave
  // fromReplay set during someone else's match setup.
  if (attemptingToPlay) return;
  fromReplay = true;
  StartRoad(MatchRoad::Replay);
}

void MainMenuManager::Rematch() {
  // PlayOnline reuses the privateRoomName still held from last time, so a rematch with a friend
  // searches under the same password.
  if (lastRoad == MatchRoad::Online) PlayOnline();
  else if (lastRoad != MatchRoad::None) StartRoad(lastRoad);
}

void MainMenuManager::OnGameStarted() {
  // Setup is over. The guard is released here, and the search line no longer counts the player as
  // searching.
  attemptingToPlay = false;
  if (gameView) gameView->SetActive(true);
  if (views[MAIN_MENU_VIEW]) views[MAIN_MENU_VIEW]->SetActive(false);
  TogglePhoneScreenAsMainCanvas(true);
  remotePlayerDisconnected = localPlayerDisconnected = false;
  if (roomMatchmaker) roomMatchmaker->OnGameStarted();
  RefreshUI();
}

// ---- match end ---------------------------------------------------------------------------------------

void MainMenuManager::HandleGameOver() {
  TogglePhoneScreenAsMainCanvas(false);
  TutorialManager* tutorials = TutorialManager::instance;
  // Both questions are asked before Init, which clears the tutorial, and before the engine
  // restarts. Moved below, they could no longer describe the match that just ended.
  const bool moreTutorials = tutorials && tutorials->inTutorial() && user.GetNextTutorialToComplete();
  const bool campaign = GameEngine::instance && GameEngine::instance->campaignLevel;
  // A pass left unused by an earlier match must not show after this one. If both conditions hold,
  // the tutorial pass wins.
  afterMatch.reset();
  if (moreTutorials) afterMatch = ShowDialogAfterAction::JustCompletedATutorialAndThereAreMore;
  else if (campaign) afterMatch = ShowDialogAfterAction::JustCompletedCampaignGame;
  Init();
  if (MetricsManager::instance) MetricsManager::instance->Restart();
  RefreshUI();
  // A shell that builds the menus afresh gives the next match a fresh engine too, and its menus
  // run the pass.
  if (roads.returnToMenu) return roads.returnToMenu();
  // Reached only when the menus are kept: the same engine is reused, so it is restarted before the
  // dialogs offer another match.
  if (GameEngine::instance) GameEngine::instance->Restart();
  RunChainAfterMatch();
}

void MainMenuManager::RunChainAfterMatch() {
  // Without a loaded profile the pass stays pending instead of being lost, and a later call can
  // still run it.
  if (!afterMatch || !user.loaded) return;
  const ShowDialogAfterAction pass = *afterMatch;
  // Cleared before the dialogs run, so a nested call cannot show the same pass twice.
  afterMatch.reset();
  CheckAndShowAllDialogs(pass);
}

void MainMenuManager::CheckAndShowQuestsDialog(std::function<void()> onComplete) {
  if (QuestManager* quests = QuestManager::instance; quests && Dialogs()) {
    // Refilling comes first, since new quests are expected to show in the state key compared
    // below. onComplete is either handed to the dialog or called here directly, so a chain of
    // dialogs can continue when there is nothing new.
    quests->CheckAndRefillQuests();
    if (quests->GetCurrentStateKey() != QuestsView::lastSeenQuestsStateKey)
      return QuestsDialog::Show(std::move(onComplete));
  }
  if (onComplete) onComplete();
}

// ---- login and registration ----------------------------------------------------------------------------

void MainMenuManager::ShowOnlineOrOfflineDialog() {
  // RefreshUI comes here on every refresh while nobody is logged in, so a prompt already open, or
  // a login awaiting its answer, must end the call.
  if (_loginFlowDialog || _pendingLoginActive || !Dialogs()) return;
  _pendingLoginActive = true;
  Dialog* dialog = Dialogs()->Show(
      "Log In?",
      "Create a free account to enable multiplayer games and online features.\n\nOr play offline (single-player games "
      "only).",
      "Register/Login", "Play Offline", std::nullopt, false, [this](Dialog* closed) {
        // Both markers are cleared before the next step, because ShowLoginOrRegisterDialog returns
        // at once while either is set.
        _pendingLoginActive = false;
        _loginFlowDialog = nullptr;
        if (closed->button1Pressed) {
          ShowLoginOrRegisterDialog(true);
        } else if (closed->button2Pressed) {
          Dialog* notice = Dialogs()->Show(
              "Playing Offline",
              "Your progress will be saved to this device only. Consider creating an account later (in the Settings "
              "screen) to save your progress in case of data loss.",
              "Okay", std::nullopt, std::nullopt, true, [this](Dialog*) {
                // Cleared before GoOffline, whose refresh would otherwise try to close this notice
                // a second time.
                _loginFlowDialog = nullptr;
                GoOffline();
              });
          notice->MoveToTopmost();
          _loginFlowDialog = notice;
        }
      });
  dialog->MoveToTopmost();
  _loginFlowDialog = dialog;
}

void MainMenuManager::HandleAccountButton() {
  // While offline the button only goes back online; the refresh inside GoOnline then asks for a
  // login if one is needed.
  if (isOffline) GoOnline();
  else ShowLoginOrRegisterDialog(true);
  if (settingsDialog) settingsDialog->SetActive(false);
}

void MainMenuManager::ShowLoginOrRegisterDialog(bool cancelable) {
  if (settingsDialog) settingsDialog->SetActive(false);
  if (_loginFlowDialog || _pendingLoginActive || !Dialogs()) return;
  // Ends a branch of the flow. If the player is still not logged in, the refresh brings back the
  // first prompt, so the flow has no dead end.
  auto refresh = [this](Dialog*) {
    _loginFlowDialog = nullptr;
    RefreshUI();
  };
  Dialog* dialog = Dialogs()->Show(
      "Register or Login", "Register a new account or login to an existing account", "Register", "Login",
      "Manage Password", cancelable, [this, refresh](Dialog* closed) {
        _loginFlowDialog = nullptr;
        Dialog* next = nullptr;
        auto submit = [this](Dialog* form) { HandleLoginOrRegisterSubmit(form); };
        if (closed->button1Pressed) {
          // Both forms leave button 1 empty, so "Submit" is button 2, the one
          // HandleLoginOrRegisterSubmit looks for.
          next = Dialogs()->ShowThreeInputDialog("Register", "Enter a valid email address for password recovery.",
                                                 std::nullopt, "Submit", "Email", "Username", "Password", nullptr, true,
                                                 submit);
          next->input1->contentType = ContentType::EmailAddress;
          next->input2->contentType = ContentType::Alphanumeric;
          next->input3->contentType = ContentType::Password;
        } else if (closed->button2Pressed) {
          next = Dialogs()->Show("Login", "Enter username and password", std::nullopt, "Submit", "Username", "Password",
                                 nullptr, true, submit);
          next->input1->contentType = ContentType::Alphanumeric;
          next->input2->contentType = ContentType::Password;
        } else if (closed->button3Pressed) {
          // Changing a password needs a logged-in account; without one only the forgotten password
          // choice is offered.
          bool canChange = BackendAuthenticated() && user.loaded;
          next = Dialogs()->Show("Password Management", std::nullopt, "Forgot Password",
                                 canChange ? DialogManager::Label("Change Password") : std::nullopt, std::nullopt, true,
                                 [this, refresh](Dialog* choice) {
                                   _loginFlowDialog = nullptr;
                                   if (choice->button1Pressed) {
                                     std::string contact =
                                         BackendClient::instance ? BackendClient::instance->supportContact : "";
                                     Dialog* reset = Dialogs()->Show(
                                         "Reset Password", "Please email " + contact + " to have your password reset.",
                                         "Okay", std::nullopt, std::nullopt, false, refresh);
                                     reset->MoveToTopmost();
                                     _loginFlowDialog = reset;
                                   } else if (choice->button2Pressed) {
                                     ShowChangePasswordDialog();
                                   } else {
                                     RefreshUI();
                                   }
                                 });
        } else {
          // Cancelled: there is no next dialog, so the lines below, which use next, must not be
          // reached.
          RefreshUI();
          return;
        }
        next->MoveToTopmost();
        _loginFlowDialog = next;
        // A new account accepts the privacy policy first, in its dialog above the form.
        if (closed->button1Pressed) CheckAndShowGDPRDialog(true);
      });
  dialog->MoveToTopmost();
  _loginFlowDialog = dialog;
}

// Changing the password asks for the current one and the new one twice.
void MainMenuManager::ShowChangePasswordDialog() {
  Dialog* dialog = Dialogs()->ShowThreeInputDialog(
      "Login", "Enter a new password for account " + user.displayName, std::nullopt, "Submit", "Current Password",
      "New Password", "Confirm New Password", nullptr, true, [this](Dialog* closed) {
        _loginFlowDialog = nullptr;
        if (closed->button2Pressed) {
          const std::string current = closed->input1->text(), password = closed->input2->text();
          // Compared here before anything is sent. The mismatch notice refreshes when closed, and
          // neither password leaves this handler.
          if (password != closed->input3->text()) {
            Dialogs()->Show("Password Mismatch", "The new password and its confirmation differ.  Please try again.",
                            "Okay", std::nullopt, std::nullopt, false, [this](Dialog*) { RefreshUI(); });
            return;
          }
          Ref<Dialog> saving(Dialogs()->ShowSavingDialog(false, false));
          if (BackendClient::instance)
            BackendClient::instance->ChangePassword(current, password, [this, saving](bool) {
              if (saving) saving->Close();
              RefreshUI();
            });
        }
        RefreshUI();
      });
  // Walks the three input references by address and masks each one that exists.
  for (const Ref<InputField>* field : {&dialog->input1, &dialog->input2, &dialog->input3})
    if (*field) (*field)->contentType = ContentType::Password;
  dialog->MoveToTopmost();
  _loginFlowDialog = dialog;
}

void MainMenuManager::HandleLoginOrRegisterSubmit(Dialog* dialog) {
  _loginFlowDialog = nullptr;
  // Anything but "Submit" counts as cancelling, and the refresh decides whether to prompt again.
  if (!dialog->button2Pressed) {
    RefreshUI();
    return;
  }
  BackendClient* client = BackendClient::instance;
  if (!client || !Dialogs()) return;
  Runtime* rt = &runtime();
  // One handler serves both forms; an active third input marks the registration form, whose fields
  // are email, username and password in that order.
  bool registration = dialog->input3 && dialog->input3->gameObject().activeSelf();
  // Holds off the login prompt while the request is out, since _loginFlowDialog is already empty.
  // Both callbacks clear it first, or no login dialog could open again.
  _pendingLoginActive = true;
  Ref<Dialog> saving(Dialogs()->ShowSavingDialog(false, true));
  saving->MoveToTopmost();
  // A refusal stands in the login flow until it is read.
  auto refused = [this](const std::string& title, const std::string& text) {
    Dialog* shown = Dialogs()->Show(title, text, "Okay", std::nullopt, std::nullopt, false, [this](Dialog*) {
      _loginFlowDialog = nullptr;
      RefreshUI();
    });
    shown->MoveToTopmost();
    _loginFlowDialog = shown;
  };
  if (registration) {
    LoginMetric("StartRegistration", *rt);
    const std::string email = dialog->input1->text(), name = dialog->input2->text();
    // The username is passed twice, as the first and the third argument; the form has no separate
    // field for another name.
    client->RegisterPlayer(name, dialog->input3->text(), name,
                           [this, rt, saving, email, client, refused](bool success, bool wasRefused) {
                             _pendingLoginActive = false;
                             if (saving) saving->Close();
                             if (success) {
                               LoginMetric("RegistrationSuccess", *rt);
                               // Stored only after the registration succeeded, when there is an
                               // account it can belong to.
                               client->SaveEmail(email);
                               // Accepted in the dialog shown above the form, and only then.
                               if (shownGDPRDialogThisSession) {
                                 Metric("GDPRDialogAcceptPolicy", 1);
                                 client->AddFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG);
                               }
                             } else if (wasRefused) {
                               LoginMetric("RegistrationFailure", *rt);
                               refused("Failed Registration", "That username is already taken.  Please try again.");
                             }
                           });
  } else {
    LoginMetric("StartAuthentication", *rt);
    client->AuthenticatePlayer(dialog->input1->text(), dialog->input2->text(),
                               [this, rt, saving, refused, client](bool success, bool wasRefused) {
                                 _pendingLoginActive = false;
                                 if (saving) saving->Close();
                                 if (success) {
                                   LoginMetric("AuthenticationSuccess", *rt);
                                   // Whatever was shown before this login does not count for the
                                   // account now in use, so the policy dialog may appear for it
                                   // again.
                                   shownGDPRDialogThisSession = false;
                                 } else if (wasRefused) {
                                   LoginMetric("AuthenticationFailure", *rt);
                                   // A positive wait means too many attempts and replaces the
                                   // usual message: 1 gives "1 second", 30 gives "30 seconds", and
                                   // 0 says the username or password is incorrect.
                                   int wait = client->loginRetryAfterSeconds();
                                   refused("Failed Login",
                                           wait > 0 ? "Too many failed logins.  Please wait " + std::to_string(wait) +
                                                          (wait == 1 ? " second" : " seconds") + " and try again."
                                                    : "That username or password is incorrect.  Please try again.");
                                 }
                               });
  }
}

void MainMenuManager::HandlePlavoraAuthentication(const std::string& userId, const std::string& authToken) {
  // Both values are required. Even when they are present the call only writes the user ID to the
  // log; the token is not logged and no session starts.
  if (userId.empty() || authToken.empty()) {
    Log::Debug("MainMenuManager HandlePlavoraAuthentication userID or authToken is null");
    return;
  }
  // The portal login belongs to the web edition, which this desktop build is not.
  Log::Debug("MainMenuManager HandlePlavoraAuthentication userID: " + userId);
}

// ---- user flags -------------------------------------------------------------------------------------------

void MainMenuManager::AddFlag(const std::string& flag) {
  // Goes to the backend client alone and leaves the flags in user unchanged; SetFastMode therefore
  // sets those itself. Without a client the change is dropped.
  if (BackendClient::instance) BackendClient::instance->AddFlag(flag);
}

void MainMenuManager::RemoveFlag(const std::string& flag) {
  if (BackendClient::instance) BackendClient::instance->RemoveFlag(flag);
}

// ---- the profile, as the match reads it ----------------------------------------------------------------

int MainMenuManager::rivalXP(const std::string& rivalID) const {
  // A rival with no record counts as 0 XP, so callers cannot tell it from a recorded zero.
  const User::RivalData* record = user.FindRivalData(rivalID);
  return record ? record->xp : 0;
}

// In the profile's flags, which the next match start reads, and on the backend (which keeps it in
// the save while offline), so that its next answer of flags holds it too.
void MainMenuManager::SetFastMode(bool fast) {
  user.SetFlag(User::USERFLAG_SETTING_FAST_MODE, fast);
  if (fast) AddFlag(User::USERFLAG_SETTING_FAST_MODE);
  else RemoveFlag(User::USERFLAG_SETTING_FAST_MODE);
}

}  // namespace korvath
