// The game's shell in the offscreen window, driven by pointer and key events as a player drives
// it: the roads from the main menu into a match and back, the settings kept across a restart (also
// those switched in a match), the tutorial menu from the learn button, the
// back key on every screen, logging in and registering against a real server, and pictures of
// the main menu, the login dialog and the settings.
#include <SDL_image.h>
#include <signal.h>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/AutoSeats.h"
#include "app/ShellWindow.h"
#include "app/TutorialDriver.h"
#include "app/WindowMatch.h"
#include "cards/Player.h"
#include "cards/Rival.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "engine/LogError.h"
#include "engine/PauseDialog.h"
#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/QuestsDialog.h"
#include "opponents/AIPlayer.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/audio/AudioSource.h"
#include "platform/console/DevConsole.h"
#include "platform/files/FileStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/FilterButton.h"
#include "scene/AllianceTemplates.h"
#include "scene/EmpireScene.h"
#include "scene/MenuScene.h"
#include "scripted/Tutorial.h"
#include "scripted/TutorialDialog.h"
#include "scripted/TutorialManager.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/LoadoutDialog.h"
#include "shell/RivalsView.h"
#include "shell/SettingsUI.h"

namespace korvath {
namespace {

class MenuTest : public test::ShellTest {
 protected:
  // Plays the person's seat with the automatic choices until the statistics dialog shows.
  void PlayToTheEnd() {
    host->runtime().CreateObject("Person")->AddComponent<AutoSeats>();
    for (int frame = 0; frame < 20000 && !(shell->match() && shell->match()->match().statsDialog()); ++frame)
      host->RunFrame(0.5);
    ASSERT_TRUE(shell->match() && shell->match()->match().statsDialog());
    Frames(20, 0.5);  // the dialog's entrance
  }
  // The main view's centre buttons shown, top to bottom.
  std::vector<Rect> CentreButtons() {
    std::vector<Rect> shown;
    SceneObject& view = *menu().views[MainMenuManager::MAIN_MENU_VIEW];
    for (const char* name : {MenuScene::PLAY, MenuScene::REMATCH, MenuScene::LEARN})
      if (SceneObject* button = Named(view, name); button && button->activeInHierarchy())
        shown.push_back(ScreenRect(*button));
    return shown;
  }
  static float Gap(const Rect& upper, const Rect& lower) { return upper.y - (lower.y + lower.height); }
};

TEST_F(MenuTest, WithoutAServerTheMenusOpenOfflineOnTheSave) {
  EXPECT_TRUE(MainViewShown());
  EXPECT_TRUE(menu().isOffline);
  EXPECT_TRUE(menu().user.loaded);
  EXPECT_FALSE(menu().splashScreen->activeSelf());
  EXPECT_EQ(menu().noticeText->text, ShellWindow::NO_SERVER);
  EXPECT_FALSE(menu().rematchButton->activeSelf());  // nothing to repeat yet
  EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(MenuTest, AMatchVsTheComputerEndsBackOnTheMenuWithARematch) {
  // The player's rival, chosen in the rivals view, and science earned before the match.
  user().science = 120;
  Click("Rivals");
  for (const Ref<FilterButton>& button : menu().views[1]->GetComponent<RivalsView>()->filterButtons)
    if (std::any_cast<std::string>(button->customData) == "kubra") Click(button);
  Click(menu().views[1]->FindChild("Back"));
  Click(MenuScene::PLAY);
  Press("vs Computer");
  EXPECT_EQ(TopTitle(), "Difficulty");
  Press("Normal");
  Click("PlayLoadout");  // the loadout, as it stands
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  GameEngine& engine = shell->match()->match().engine();
  EXPECT_EQ(engine.GetPlayerByLocation(1)->GetComponent<AIPlayer>()->difficulty, AIPlayer::AI_NORMAL);
  EXPECT_EQ(engine.GetPlayerByLocation(0)->rivalID, "kubra");
  EXPECT_TRUE(GameEngine::isPerceivedVsAIGame());
  PlayToTheEnd();
  GameStatsDialog* statistics = shell->match()->match().statsDialog();
  EXPECT_EQ(statistics->buttonText->text, "Okay");
  EXPECT_TRUE(statistics->showRewardSelector);  // a match against the computer earns a chest
  Click(statistics->buttonText->gameObject().parent());
  Frames(20, 0.5);
  // The chest pick, booked into the profile's save while offline.
  ASSERT_EQ(TopTitle(), "Choose Reward!");
  auto* selector = TopDialog()->gameObject().GetComponentInChildren<GameRewardSelector>();
  ASSERT_TRUE(selector);
  GameRewardChest* picked = selector->chests[7].Get();
  Click(&picked->gameObject());
  Frames(3);
  const int coins = picked->coins;
  EXPECT_EQ(TopDialog()->contentText->text, "You got " + std::to_string(coins) + " coins!");
  Frames(10, 0.1);
  Shot("chest-pick.png");
  Press("Okay");
  Frames(3);
  // The quests, when the match moved them on since the menus showed them, then the menus.
  if (QuestsDialog* quests = QuestsDialog::Find(); quests && quests->gameObject().activeInHierarchy()) {
    ASSERT_TRUE(shell->inMatch());
    Click(quests->gameObject().FindDescendant("Close"));
    Frames(3);
  }
  ASSERT_FALSE(shell->inMatch());
  EXPECT_TRUE(MainViewShown());
  EXPECT_EQ(menu().user.coins(), coins);
  EXPECT_EQ(menu().user.currentQuests.size(), 3u);
  EXPECT_TRUE(menu().isOffline);  // the choices outlive the match
  EXPECT_EQ(menu().user.rivalID(), "kubra");
  EXPECT_EQ(menu().user.science, 120);
  EXPECT_EQ(menu().noticeText->text, "");  // said once
  Shot("main-menu-rematch.png");
  Click(MenuScene::REMATCH);
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  EXPECT_EQ(shell->match()->match().engine().GetPlayerByLocation(1)->GetComponent<AIPlayer>()->difficulty,
            AIPlayer::AI_NORMAL);
  EXPECT_EQ(shell->match()->match().engine().GetPlayerByLocation(0)->rivalID, "kubra");
  // And a restart.
  Close();
  Open();
  EXPECT_EQ(menu().user.rivalID(), "kubra");
  EXPECT_EQ(menu().user.science, 120);
}

TEST_F(MenuTest, PassAndPlayAndTheOnlineRoadsFromThePlayDialog) {
  Click(MenuScene::PLAY);
  Press("Online");  // offline: matchmaking needs the server
  EXPECT_EQ(TopTitle(), "Offline");
  TopDialog()->Close();
  Frames(2);
  Click(MenuScene::PLAY);
  Press("Pass & Play");
  Click("PlayLoadout");  // the loadout, as it stands
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  EXPECT_TRUE(menu().isLocalFriendGame);
  GameEngine& engine = shell->match()->match().engine();
  for (int location = 0; location < 2; ++location)
    EXPECT_FALSE(engine.GetPlayerByLocation(location)->GetComponent<AIPlayer>());
}

// With no server to reach, going online waits on the splash, whose offline button leads back.
TEST_F(MenuTest, GoingOnlineWithoutAServerLeadsBackOfflineFromTheSplash) {
  const std::function<void()> goOnline[] = {
      [this] {
        Click(MenuScene::PLAY);
        Press("Online");
        ASSERT_EQ(TopTitle(), "Offline");
        Press("Go Online");
      },
      [this] {
        Click(MenuScene::SETTINGS);
        Click("AccountButton");
      },
  };
  for (const auto& road : goOnline) {
    road();
    EXPECT_FALSE(menu().isOffline);
    ASSERT_TRUE(menu().splashScreen->activeInHierarchy());
    Frames(3);
    Click("PlayOffline");
    EXPECT_TRUE(menu().isOffline);
    EXPECT_FALSE(menu().splashScreen->activeInHierarchy());
    EXPECT_TRUE(MainViewShown());
    EXPECT_TRUE(menu().user.loaded);
  }
}

TEST_F(MenuTest, TheConsoleKeepsItsCheatsToDeveloperMode) {
  for (const char* command : {"PrintQuestStatus", "ShowRatingsDialog", "ShowMarketingDialog", "CheckAndShowGDPRDialog",
                              "DisconnectLocalPlayer", "AIOnly", "FromReplay", "AddCardPackOnClientCheat",
                              "ShowPlavoraLoginDialog", "CompleteNextTutorial", "ClaimQuestCheat", "ResetQuestTimers"})
    EXPECT_TRUE(host->console().Has(command)) << command;
  const int packs = menu().user.cardPacks;
  Tutorial* next = menu().user.GetNextTutorialToComplete();
  ASSERT_TRUE(next);
  const std::string nextID = next->id;
  for (const char* cheat : {"AddCardPackOnClientCheat", "CompleteNextTutorial", "ClaimQuestCheat", "ResetQuestTimers"}) {
    Command(cheat);  // no --dev
    ASSERT_FALSE(host->console().output().empty());
    EXPECT_EQ(host->console().output().back().kind, ConsoleLineKind::Error) << cheat;
  }
  EXPECT_EQ(menu().user.cardPacks, packs);
  EXPECT_FALSE(menu().user.CompletedTutorial(nextID));
  // The next run, with --dev.
  Close();
  developerMode = true;
  Open();
  Command("AddCardPackOnClientCheat");
  EXPECT_EQ(menu().user.cardPacks, packs + 1);
  Command("CompleteNextTutorial");
  EXPECT_TRUE(menu().user.CompletedTutorial(nextID));
  Command("ShowPlavoraLoginDialog");
  EXPECT_EQ(TopTitle(), "Plavora Login");
}

TEST_F(MenuTest, TheConsoleStartsTheComputerAgainstItselfAndAReplay) {
  // A match left early, then played again from its record.
  ASSERT_TRUE(StartComputerMatch("Normal"));
  Frames(60, 0.5);
  Key(SDLK_ESCAPE);
  Click(shell->match()->match().engine().pauseDialog->gameObject().FindDescendant("Quit"));
  Press("Forfeit");
  PlayToTheMenus();
  Command("FromReplay");
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  EXPECT_TRUE(menu().fromReplay);
  PlayToTheMenus();
  EXPECT_TRUE(MainViewShown());
  EXPECT_FALSE(menu().fromReplay);
  Command("AIOnly");
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  Frames(4, 0.5);
  EXPECT_TRUE(GameEngine::instance->aiOnlyGame());
}

TEST(ReconnectWaitTest, EachLossInAMatchWaitsLessDownToFifteenSeconds) {
  const int expected[] = {60, 50, 40, 30, 20, 15, 15, 15};
  for (int waits = 0; waits < 8; ++waits) EXPECT_EQ(MainMenuManager::ReconnectWaitSeconds(waits), expected[waits]);
}

TEST_F(MenuTest, SettingsAreKeptAfterARestart) {
  Click(MenuScene::SETTINGS);
  ASSERT_TRUE(menu().settingsDialogShown());
  Click("Music");
  Click("Sound");
  Click("BatterySaver");
  EXPECT_EQ(menu().settingsUI->musicButton->gameObject().GetComponentInChildren<Text>()->text, "Music: Off");
  EXPECT_EQ(host->runtime().targetFrameRate(), 30);
  Close();
  Open();
  ASSERT_TRUE(AudioManager::instance);
  EXPECT_FALSE(AudioManager::instance->musicEnabled());
  EXPECT_FALSE(AudioManager::instance->effectsEnabled());
  EXPECT_TRUE(menu().IsBatterySaverEnabled());
  EXPECT_EQ(host->runtime().targetFrameRate(), 30);
  Click(MenuScene::PLAY);  // and in a match too
  Press("Pass & Play");
  Click("PlayLoadout");  // the loadout, as it stands
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  EXPECT_FALSE(AudioManager::instance->musicEnabled());
  EXPECT_FALSE(AudioManager::instance->effectsEnabled());
  EXPECT_EQ(host->runtime().targetFrameRate(), 30);
  Close();
  Open();
  Click(MenuScene::SETTINGS);
  Click("Music");
  Close();
  Open();
  EXPECT_TRUE(AudioManager::instance->musicEnabled());
}

TEST_F(MenuTest, SwitchesTurnedInAMatchAreKeptAfterItAndAfterARestart) {
  ASSERT_TRUE(StartComputerMatch("Normal"));
  Frames(60, 0.5);
  Key(SDLK_ESCAPE);
  SceneObject* pause = &shell->match()->match().engine().pauseDialog->gameObject();
  EXPECT_TRUE(AudioManager::instance->musicSource->isPlaying());
  Click(pause->FindDescendant("Music"));
  Click(pause->FindDescendant("Sound"));
  EXPECT_FALSE(AudioManager::instance->musicEnabled());
  EXPECT_FALSE(AudioManager::instance->musicSource->isPlaying());  // the switch stops the music at once
  Click(pause->FindDescendant("Quit"));
  Press("Forfeit");
  for (int frame = 0; frame < 400 && !shell->match()->match().statsDialog(); ++frame) Frames(1, 0.5);
  GameStatsDialog* statistics = shell->match()->match().statsDialog();
  ASSERT_TRUE(statistics);
  Frames(20, 0.5);
  Click(statistics->buttonText->gameObject().parent());
  Frames(3);
  ASSERT_FALSE(shell->inMatch());
  EXPECT_FALSE(AudioManager::instance->musicEnabled());
  EXPECT_FALSE(AudioManager::instance->effectsEnabled());
  EXPECT_TRUE(menu().user.HasFlag("NoMusic"));
  Close();
  Open();
  EXPECT_FALSE(AudioManager::instance->musicEnabled());
  EXPECT_FALSE(AudioManager::instance->effectsEnabled());
}

TEST_F(MenuTest, TheLearnButtonOpensTheTutorialMenuWhoseButtonsStartTutorials) {
  Click(MenuScene::LEARN);
  DialogManager& dialogs = *DialogManager::instance;
  ASSERT_TRUE(TutorialDialog::IsShowing());
  TutorialDialog& tutorials = *TutorialDialog::Find();
  EXPECT_EQ(tutorials.gameObject().parent(), dialogs.dialogsParent.Get());
  ASSERT_EQ(tutorials.tutorialForButton.size(), 3u);
  EXPECT_TRUE(tutorials.tutorialForButton[0].first->interactable());
  EXPECT_FALSE(tutorials.tutorialForButton[1].first->interactable());
  Shot("tutorials.png");
  Click(tutorials.closeButton.Get());
  EXPECT_FALSE(TutorialDialog::IsShowing());
  EXPECT_TRUE(menu().user.HasFlag("NoShowNewUserScreen"));
  Click(MenuScene::LEARN);
  Key(SDLK_ESCAPE);  // closes it as its close button does
  EXPECT_FALSE(TutorialDialog::IsShowing());
  EXPECT_FALSE(menu().settingsDialogShown());
  Click(MenuScene::LEARN);
  Click(tutorials.rulesheetTutorialButton.Get());
  EXPECT_TRUE(dialogs.IsReferenceSheetShowing());
  EXPECT_FALSE(TutorialDialog::IsShowing());
  Frames(5);
  Shot("rules-from-the-menu.png");
  dialogs.ToggleReferenceSheet();
  Click(MenuScene::LEARN);
  Click(&tutorials.tutorialForButton[0].first->gameObject());
  Frames(3);
  ASSERT_TRUE(TutorialManager::instance && TutorialManager::instance->inTutorial());
  EXPECT_EQ(TutorialManager::instance->GetCurrentTutorial()->id, "basicsMerged");
}

// A tutorial followed to its end, with more to come, ends on the tutorial menu offering the next.
TEST_F(MenuTest, ATutorialWithMoreToComeEndsOnTheTutorialMenu) {
  Click(MenuScene::LEARN);
  Click(&TutorialDialog::Find()->tutorialForButton[0].first->gameObject());
  Frames(3);
  ASSERT_TRUE(TutorialManager::instance && TutorialManager::instance->inTutorial());
  for (int frame = 0; frame < TutorialDriver::MAX_FRAMES && !MainViewShown(); ++frame) {
    if (GameEngine::instance) TutorialDriver::PlayOneMove(*GameEngine::instance);
    host->RunFrame(0.5);
  }
  ASSERT_TRUE(MainViewShown());
  Frames(5);
  ASSERT_TRUE(TutorialDialog::IsShowing());
  EXPECT_TRUE(TutorialDialog::Find()->tutorialForButton[1].first->interactable());
}

TEST_F(MenuTest, EscapeGoesBackFromEveryScreen) {
  for (const char* view : {"Cards", "Rivals", "Campaigns", "Shop", "Empire"}) {
    SCOPED_TRACE(view);
    Click(view);
    EXPECT_FALSE(MainViewShown());
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(MainViewShown());
  }
  Click("Shop");
  Click(menu().views[4]->FindDescendant(MenuScene::BACK));
  EXPECT_TRUE(MainViewShown());
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(menu().settingsDialogShown());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(menu().settingsDialogShown());
  Click(MenuScene::PLAY);
  Key(SDLK_ESCAPE);  // a dialog closes first
  EXPECT_EQ(TopDialog(), nullptr);
  EXPECT_FALSE(menu().settingsDialogShown());
  ASSERT_TRUE(StartComputerMatch("Hard"));
  Frames(60, 0.5);  // the match starts and shows its menu button
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(shell->match()->match().engine().pauseDialog->gameObject().activeSelf());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(shell->match()->match().engine().pauseDialog->gameObject().activeSelf());
}

TEST_F(MenuTest, PicturesOfTheMainMenuAndTheSettings) {
  Shot("main-menu.png");
  {
    // Play and Learn one gap apart; a rematch to offer goes between them, the same gaps apart.
    const std::vector<Rect> without = CentreButtons();
    ASSERT_EQ(without.size(), 2u);
    const float gap = Gap(without[0], without[1]);
    EXPECT_GT(gap, 0);
    menu().lastRoad = MatchRoad::VsComputerNormal;
    menu().RefreshUI();
    Frames(1);
    const std::vector<Rect> with = CentreButtons();
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0].y, without[0].y);  // Play stays
    EXPECT_NEAR(Gap(with[0], with[1]), gap, 0.5f);
    EXPECT_NEAR(Gap(with[1], with[2]), gap, 0.5f);
    menu().lastRoad = MatchRoad::None;
    menu().RefreshUI();
    Frames(1);
  }
  SurfacePtr menuShot = host->Capture();
  int gold = 0;  // the title's gold letters
  for (int y = 480; y < 560; ++y)
    for (int x = 400; x < 880; ++x) {
      test::Rgb p = test::PixelAt(menuShot.get(), x, y);
      if (p.r > 200 && p.g > 160 && p.b < 120) ++gold;
    }
  EXPECT_GT(gold, 3000);
  Click(MenuScene::SETTINGS);
  Shot("settings.png");
  EXPECT_EQ(menu().settingsUI->statusText->text, "3.21 Offline (--/--)");
}

TEST_F(MenuTest, TheEmpireViewOfflineShowsTheLadderPanelAndGoesBackOnline) {
  Click("Empire");
  SceneObject* empire = menu().views[MainMenuManager::EMPIRE_VIEW].Get();
  ASSERT_TRUE(empire->activeInHierarchy());
  SceneObject* ladder = empire->FindDescendant(EmpireScene::STATS_OFFLINE);
  ASSERT_TRUE(ladder);
  EXPECT_TRUE(ladder->activeInHierarchy());
  SceneObject* goOnline = empire->FindDescendant("GoOnline");
  ASSERT_TRUE(goOnline);
  Frames(5);
  Shot("empire-offline.png");
  SurfacePtr shot = host->Capture();
  int gold = 0;  // the ladder's star above the panel's title
  for (int y = 520; y < 600; ++y)  // rows counted from the bottom
    for (int x = 270; x < 350; ++x) {
      test::Rgb p = test::PixelAt(shot.get(), x, y);
      if (p.r > 180 && p.g > 140 && p.b < 110) ++gold;
    }
  EXPECT_GT(gold, 800);

  Click(goOnline);
  EXPECT_TRUE(MainViewShown());
  EXPECT_FALSE(menu().isOffline);
}

// ---- against a real server --------------------------------------------------------------------------

class MenuServerTest : public MenuTest {
 protected:
  void SetUp() override {
    Prepare();
    OpenOnServer();
  }
  LoadoutDialog* Loadout() { return LoadoutDialog::Find(); }
  bool LoadoutShown() { return Loadout() && Loadout()->gameObject().activeInHierarchy(); }
  // The rivals the loadout lists, in its order.
  std::vector<std::string> ListedRivals() {
    std::vector<std::string> ids;
    for (const Ref<FilterButton>& button : Loadout()->filterButtons)
      if (button->gameObject().activeSelf()) ids.push_back((*std::any_cast<const Rival*>(&button->customData))->rivalID);
    return ids;
  }
  SceneObject* RivalButton(const std::string& rivalID) {
    for (const Ref<FilterButton>& button : Loadout()->filterButtons)
      if ((*std::any_cast<const Rival*>(&button->customData))->rivalID == rivalID) return &button->gameObject();
    return nullptr;
  }
};

TEST_F(MenuServerTest, RegisterThenSignInWithTheKeptSessionAfterARestart) {
  WaitFor([this] { return TopTitle() == "Log In?"; });
  EXPECT_FALSE(menu().isOffline);
  EXPECT_TRUE(menu().splashScreen->activeSelf());
  // The privacy policy stands above the form; going back from it leaves the form too.
  Press("Register/Login");
  Press("Register");
  ASSERT_EQ(TopTitle(), "Awesome Privacy Policy");
  Press("Back");
  WaitFor([this] { return TopTitle() == "Log In?"; });
  ASSERT_EQ(TopTitle(), "Log In?");
  Register("ada@example.com", "ada", "lovelace1");
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG));
  EXPECT_EQ(menu().userNameText->text, "ada");
  EXPECT_FALSE(menu().splashScreen->activeSelf());

  // The next run signs in with the kept session, which only its owner can read.
  const std::filesystem::path session = saves.path() / BackendConnection::SESSION_FILE;
  ASSERT_TRUE(std::filesystem::exists(session));
  EXPECT_EQ(std::filesystem::status(session).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(FileStore::Persistent().Read(BackendConnection::SESSION_FILE)->find("lovelace1"), std::string::npos);
  Close();
  Open("http://127.0.0.1:" + std::to_string(server->Port()), false);
  EXPECT_NE(TopTitle(), "Log In?");
  WaitFor([this] { return menu().user.loaded; });
  ASSERT_TRUE(menu().user.loaded);
  Frames(3);
  EXPECT_EQ(menu().userNameText->text, "ada");
  EXPECT_FALSE(menu().splashScreen->activeSelf());

  // A session the server no longer knows asks for a login again.
  Close();
  FileStore::Persistent().Write(BackendConnection::SESSION_FILE, R"({"token":"stale","userId":"1"})");
  Open("http://127.0.0.1:" + std::to_string(server->Port()), false);
  WaitFor([this] { return TopTitle() == "Log In?"; });
  ASSERT_EQ(TopTitle(), "Log In?");
  EXPECT_FALSE(std::filesystem::exists(session));
  Press("Register/Login");
  Press("Login");
  Frames(10);
  Shot("login.png");
  Fill({"ada", "wrong-password"});
  Press("Submit");
  WaitFor([this] { return TopTitle() == "Failed Login"; });
  EXPECT_EQ(TopTitle(), "Failed Login");
  Press("Okay");
  WaitFor([this] { return TopTitle() == "Log In?"; });
  Press("Register/Login");
  Press("Login");
  Fill({"ada", "lovelace1"});
  Press("Submit");
  WaitFor([this] { return menu().user.loaded; });
  EXPECT_TRUE(menu().user.loaded);
  Frames(3);
  EXPECT_EQ(menu().userNameText->text, "ada");
}

// Past the failed logins the server lets an account have, the login dialog says how long to wait.
TEST_F(MenuServerTest, TooManyFailedLoginsAskThePlayerToWait) {
  Register("kay@example.com", "kay", "alankay12");
  Close();
  std::filesystem::remove(saves.path() / BackendConnection::SESSION_FILE);  // a device kay never used
  Open("http://127.0.0.1:" + std::to_string(server->Port()));
  // The wait grows from a second, doubling: a slow try may find it over and fail as before.
  int attempt = 0;
  std::string told;
  for (; attempt < 12 && told.rfind("Too many", 0) != 0; ++attempt) {
    SCOPED_TRACE(attempt);
    WaitFor([this] { return TopTitle() == "Log In?"; });
    Press("Register/Login");
    Press("Login");
    Fill({"kay", "wrong-password"});
    Press("Submit");
    WaitFor([this] { return TopTitle() == "Failed Login"; });
    ASSERT_EQ(TopTitle(), "Failed Login");
    told = TopText();
    Press("Okay");
  }
  EXPECT_GT(attempt, 6);  // five failures are free, the sixth starts the wait
  EXPECT_TRUE(told == "Too many failed logins.  Please wait 1 second and try again." ||
              told.find("seconds and try again.") != std::string::npos)
      << told;
}

TEST_F(MenuServerTest, TheOnlineRoadsSearchOnTheServerAndAShortFriendPasswordIsRefused) {
  Register("grace@example.com", "grace", "hopper12");
  DismissPopUps();  // a new account's welcome

  // A new account plays its starter rivals: the loadout comes before the search, and its Cancel
  // abandons the road.
  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Anyone");
  ASSERT_TRUE(LoadoutShown());
  EXPECT_EQ(ListedRivals(), (std::vector<std::string>{"ziana", "nairi", "kubra"}));
  Click("CancelLoadout");
  EXPECT_FALSE(LoadoutShown());
  EXPECT_FALSE(menu().attemptingToPlay);
  EXPECT_FALSE(shell->inMatch());

  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Friend");
  ASSERT_TRUE(LoadoutShown());
  Click("PlayLoadout");
  ASSERT_EQ(TopTitle(), "Private Game");
  Fill({"abc"});
  Press("Play");
  EXPECT_EQ(TopTitle(), "Private Game");  // the refusal, and no search
  EXPECT_FALSE(shell->inMatch());
  TopDialog()->Close();
  Frames(2);

  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Anyone");
  ASSERT_TRUE(LoadoutShown());
  Click(RivalButton("nairi"));
  Click("PlayLoadout");
  EXPECT_EQ(menu().user.rivalID(), "nairi");
  WaitFor([this] { return shell->inMatch(); });  // once the server has dealt the match's ticket
  ASSERT_TRUE(shell->inMatch());
  WaitFor([this] { return menu().matchmakingStatus.rfind("Waiting for an opponent...", 0) == 0; });
  Shot("online-wait.png");
  EXPECT_FALSE(menu().isOfflineGame);
  ASSERT_TRUE(menu().roomMatchmaker);
  EXPECT_TRUE(menu().roomMatchmaker->privateRoomName.empty());
  EXPECT_EQ(menu().matchmakingStatus.rfind("Waiting for an opponent...", 0), 0u) << menu().matchmakingStatus;
  SceneObject* panel = host->runtime().Find("Matchmaking");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->activeInHierarchy());
  Click(panel->FindDescendant("Cancel"));  // back to the menus, the search left
  Frames(3);
  EXPECT_FALSE(shell->inMatch());
  EXPECT_FALSE(menu().attemptingToPlay);

  // A friend's room, and its rematch in the same room.
  DismissPopUps();
  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Friend");
  ASSERT_TRUE(LoadoutShown());
  Click("PlayLoadout");
  Fill({"lighthouse"});
  Press("Play");
  WaitFor([this] { return shell->inMatch(); });
  ASSERT_TRUE(shell->inMatch());
  EXPECT_EQ(menu().roomMatchmaker->privateRoomName, "lighthouse");
  WaitFor([this] { return host->runtime().Find("Matchmaking") && menu().matchmakingStatus == "Waiting for friend..."; });
  Click(host->runtime().Find("Matchmaking")->FindDescendant("Cancel"));
  Frames(3);
  ASSERT_FALSE(shell->inMatch());
  DismissPopUps();
  Click(MenuScene::REMATCH);
  WaitFor([this] { return shell->inMatch(); });
  ASSERT_TRUE(shell->inMatch());
  EXPECT_EQ(menu().roomMatchmaker->privateRoomName, "lighthouse");
}

// The analytics of a run outlive its scenes: the account's id and one session in the match and
// back, five error metrics a run, one app-loaded metric.
TEST_F(MenuServerTest, TheAnalyticsKeepTheAccountAndTheSessionAcrossMatches) {
  Register("iris@example.com", "iris", "irises12");
  DismissPopUps();
  const std::string userID = menu().user.userID;
  ASSERT_FALSE(userID.empty());
  EXPECT_EQ(std::string(AnalyticsClient::userID), userID);
  ASSERT_TRUE(AnalyticsClient::instance);
  const int64_t session = AnalyticsClient::instance->mSessionID;
  EXPECT_TRUE(menu().loggedLoadEvent);
  for (int i = 0; i < 5; ++i) LogError::Log("test error " + std::to_string(i), false);
  EXPECT_EQ(MatchContext::Current().loggedErrors, 5);

  Command("AIOnly");
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  EXPECT_EQ(std::string(AnalyticsClient::userID), userID);
  ASSERT_TRUE(AnalyticsClient::instance);
  EXPECT_EQ(AnalyticsClient::instance->mSessionID, session);
  EXPECT_TRUE(MetricsManager::instance->timeOfLastUserEventInSession);
  LogError::Log("a sixth error", false);
  EXPECT_EQ(MatchContext::Current().loggedErrors, 5);
  PlayToTheMenus();
  EXPECT_EQ(std::string(AnalyticsClient::userID), userID);
  EXPECT_EQ(AnalyticsClient::instance->mSessionID, session);
  EXPECT_TRUE(menu().loggedLoadEvent);
  EXPECT_EQ(MatchContext::Current().loggedErrors, 5);
}

// Nobody to meet: the disguised computer game. Its uploads failing while the server stands still
// show the local side's loss, and the first upload that gets through again its reconnection.
TEST_F(MenuServerTest, TheDisguisedGameShowsTheServerGoneAndBack) {
  Register("june@example.com", "june", "junebug12");
  DismissPopUps();
  Click(MenuScene::PLAY);
  Press("Online");
  Press("vs Anyone");
  ASSERT_TRUE(LoadoutShown());
  Click(RivalButton("kubra"));
  Click("PlayLoadout");
  WaitFor([this] { return shell->inMatch(); });  // once the server has dealt the match's ticket
  ASSERT_TRUE(shell->inMatch());
  auto until = [this](const std::function<bool()>& done, double seconds) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (!done() && SDL_GetTicks64() < end) {
      Frames(1);
      SDL_Delay(2);
    }
    return done();
  };
  ASSERT_TRUE(until([this] { return menu().isFakeMPGame && GameEngine::instance &&
                                    GameEngine::instance->state != StateEnum::STATE_PREGAME; }, 120));
  EXPECT_EQ(GameEngine::instance->GetLocalPlayer()->rivalID, "kubra");  // the loadout's choice
  host->runtime().CreateObject("Person")->AddComponent<AutoSeats>();
  kill(server->Pid(), SIGSTOP);
  const bool lost = until([this] { return menu().localPlayerDisconnected; }, 60);
  kill(server->Pid(), SIGCONT);
  ASSERT_TRUE(lost);
  EXPECT_EQ(TopTitle(), "Disconnected");
  EXPECT_TRUE(until([this] { return menu().connected(); }, 60));
  EXPECT_TRUE(shell->inMatch());
  EXPECT_NE(TopTitle(), "Disconnected");
}

TEST_F(MenuServerTest, TheEmpireViewOnlineHostsTheAlliancePanel) {
  Register("ada@example.com", "ada", "lovelace1");
  DismissPopUps();  // a new account's welcome
  Click("Empire");
  SceneObject* empire = menu().views[MainMenuManager::EMPIRE_VIEW].Get();
  ASSERT_TRUE(empire->activeInHierarchy());
  EXPECT_EQ(empire->FindDescendant(EmpireScene::STATS_OFFLINE), nullptr);
  EXPECT_EQ(empire->FindDescendant(AllianceTemplates::COMING_SOON), nullptr);
  SceneObject* alliance = empire->FindDescendant(AllianceTemplates::VIEW);
  ASSERT_TRUE(alliance);
  EXPECT_TRUE(alliance->activeInHierarchy());
  SceneObject* join = alliance->FindDescendant("Join");
  WaitFor([join] { return join->activeInHierarchy(); });  // the server's answer: no alliance yet
  EXPECT_TRUE(join->activeInHierarchy());
  Frames(5);
  Shot("empire-online.png");
  Click(empire->FindDescendant(MenuScene::BACK));
  EXPECT_TRUE(MainViewShown());
}

TEST_F(MenuServerTest, AServerThatIsGoneMeansOfflineSaidOnce) {
  const uint16_t port = server->Port();
  Close();
  server.reset();
  Open("http://127.0.0.1:" + std::to_string(port));
  WaitFor([this] { return menu().isOffline; });
  EXPECT_TRUE(menu().isOffline);
  EXPECT_TRUE(menu().user.loaded);
  EXPECT_EQ(menu().noticeText->text, ShellWindow::NO_REACH);
}

}  // namespace
}  // namespace korvath
