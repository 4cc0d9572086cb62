#include "app/ShellWindow.h"

#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <optional>

#include "app/Commands.h"
#include "app/WindowMatch.h"
#include "engine/GameEngine.h"
#include "metagame/AllianceManager.h"
#include "metagame/LocalStorageManager.h"
#include "opponents/AIPlayer.h"
#include "metagame/MetagameManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "services/WordFilter.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "scene/MatchManagers.h"
#include "scene/MenuScene.h"
#include "scene/TutorialMatch.h"
#include "scripted/CampaignManager.h"
#include "shell/LoadoutDialog.h"

namespace korvath {
namespace {

// The one-device match of a road and the computer's seats in it.
LocalMatchKind KindOf(MatchRoad road) {
  switch (road) {
    case MatchRoad::PassAndPlay: return LocalMatchKind::PassAndPlay;
    case MatchRoad::AIOnly: return LocalMatchKind::Watch;
    case MatchRoad::Online: return LocalMatchKind::Online;
    case MatchRoad::Replay: return LocalMatchKind::Watch;
    default: return LocalMatchKind::VsComputer;
  }
}

SeatKinds SeatsOf(MatchRoad road) {
  switch (road) {
    case MatchRoad::VsComputerHard: return {SeatKind::Random, SeatKind::Hard};
    case MatchRoad::VsComputerNormal: return {SeatKind::Random, SeatKind::Normal};
    case MatchRoad::AIOnly: return {SeatKind::Hard, SeatKind::Hard};
    default: return {SeatKind::Random, SeatKind::Random};
  }
}

// Back to the menus once the tutorial and its reward step are over.
class MenuAfterTutorial : public Component {
 public:
  const TutorialMatch* match = nullptr;
  std::function<void()> then;
  void Update() override {
    if (!match || !match->ended() || done_) return;
    done_ = true;
    if (then) then();
  }

 private:
  bool done_ = false;
};

// The kind of match a road's ticket is dealt for; -1 for a road that pays nothing.
int TicketGameType(MatchRoad road, const std::string& friendPassword) {
  switch (road) {
    case MatchRoad::VsComputerNormal: return MetricsManager::GAME_TYPE_SOLO_NORMAL;
    case MatchRoad::VsComputerHard: return MetricsManager::GAME_TYPE_SOLO_HARD;
    case MatchRoad::PassAndPlay: return MetricsManager::GAME_TYPE_FRIEND_MP_LOCAL;
    case MatchRoad::Campaign: return MetricsManager::GAME_TYPE_CAMPAIGN;
    case MatchRoad::Online:
      return friendPassword.empty() ? MetricsManager::GAME_TYPE_MATCH_MP : MetricsManager::GAME_TYPE_FRIEND_MP;
    default: return -1;
  }
}

}  // namespace

ShellWindow::ShellWindow(DesktopHost& host, const MatchTables& tables, const std::string& serverAddress,
                         MatchRoad road, const std::string& roadID, const std::string& analyticsKey,
                         const std::string& friendPassword)
    : host_(host), tables_(tables), backend_(host.runtime(), serverAddress, analyticsKey),
      server_(ServerAddress::Parse(serverAddress)) {
  host_.betweenFrames = [this] {
    if (!pending_) return;
    std::function<void()> swap = std::move(pending_);
    pending_ = nullptr;
    swap();
  };
  offline_ = !backend_.configured();
  if (offline_) offlineNotice_ = NO_SERVER;
  BuildMenus();
  switch (road) {
    case MatchRoad::None: break;
    case MatchRoad::Campaign: menu_->CampaignGame(roadID); break;
    case MatchRoad::Tutorial: menu_->StartTutorial(roadID); break;
    case MatchRoad::VsComputerNormal: menu_->Solo(AIPlayer::AI_NORMAL); break;
    case MatchRoad::VsComputerHard: menu_->Solo(AIPlayer::AI_HARD); break;
    case MatchRoad::PassAndPlay: menu_->PlayVsFriendLocal(); break;
    case MatchRoad::AIOnly: menu_->AIOnly(); break;
    case MatchRoad::Replay: menu_->FromReplay(); break;
    case MatchRoad::Online:
      menu_->privateRoomName = friendPassword;
      menu_->PlayOnline();
      break;
  }
}

ShellWindow::~ShellWindow() {
  host_.betweenFrames = nullptr;
  ClearScene();
}

ShellRoads ShellWindow::Roads() {
  ShellRoads roads;
  roads.startMatch = [this](MatchRoad road) { pending_ = [this, road] { DealAndBuild(road); }; };
  roads.returnToMenu = [this] { pending_ = [this] { BuildMenus(); }; };
  roads.quit = [this] { host_.runtime().Quit(); };
  // A window without a display opens no pages.
  roads.openPage = [this](const std::string& url) {
    if (!host_.offscreen()) SDL_OpenURL(url.c_str());
  };
  roads.campaignLevel = [this](const std::string& levelID) {
    if (!CampaignManager::IsLevelID(levelID)) return false;
    levelID_ = levelID;
    pending_ = [this] { DealAndBuild(MatchRoad::Campaign); };
    return true;
  };
  roads.onlineMatch = [this](const std::string& friendPassword) {
    if (!server_) return false;
    friendPassword_ = friendPassword;
    pending_ = [this] { DealAndBuild(MatchRoad::Online); };
    return true;
  };
  roads.tutorial = [this](const std::string& tutorialID) {
    if (!IsTutorialID(tutorialID)) return false;
    pending_ = [this, tutorialID] { DealTutorial(tutorialID); };
    return true;
  };
  return roads;
}

void ShellWindow::ClearScene() {
  Runtime& runtime = host_.runtime();
  if (runtime.context()) analytics_.Keep(MatchContext::Current());
  for (int i = runtime.root().ChildCount() - 1; i >= 0; --i) runtime.Destroy(runtime.root().GetChild(i));
  runtime.Tick(0);  // the objects go at the end of the frame, while their context is still there
  match_.reset();
  tutorial_.reset();
  menu_ = nullptr;
  malloc_trim(0);  // what the old scene held goes back to the system, not only to the heap
}

ShellWindow::Switches ShellWindow::CurrentSwitches() {
  AudioManager* audio = AudioManager::instance;
  return audio ? Switches{audio->musicEnabled(), audio->effectsEnabled()} : Switches{};
}

// The switches turned in a match, whose profile is not the loaded one, go into the menus' and
// so into its flags, kept across runs.
void ShellWindow::KeepSwitches(const Switches& switches) const {
  AudioManager* audio = AudioManager::instance;
  if (!audio || !menu_) return;
  audio->InitFromUserData(switches.music, switches.effects);
  const User& user = menu_->user;
  if (!user.loaded) return;
  if (user.HasFlag(User::USERFLAG_SETTING_NO_MUSIC) == switches.music) audio->SetMusicEnabled(switches.music);
  if (user.HasFlag(User::USERFLAG_SETTING_NO_SFX) == switches.effects) audio->SetEffectsEnabled(switches.effects);
}

void ShellWindow::BuildMenus() {
  std::optional<Switches> played;
  if (menu_) {
    offline_ = menu_->isOffline;
    lastRoad_ = menu_->lastRoad;
    if (match_ || tutorial_) played = CurrentSwitches();
    if (sceneHoldsProfile_) profile_ = menu_->user;
    if (match_) {
      afterMatch_ = menu_->afterMatch;
      // A search given up before its match started leaves no record.
      const ReplayLog& log = match_->match().engine().replayLog;
      if (log.Holds(RemoteCallType::TYPE_START_GAME)) lastRecord_ = log.Record().ToJson();
    }
  }
  ClearScene();
  Runtime& runtime = host_.runtime();
  MatchManagers::Options options;
  options.tables = tables_.cardsAndRivals;
  options.botNamesTable = tables_.botNames;
  options.seats = MatchSeats::OneDevice;
  options.userID.clear();  // the save's or the account's, once one is loaded
  options.metagame = true;  // the shell owns the profile, its quests and its save
  options.makeSound = [this](const std::string& key) { return host_.AddSound(key); };
  options.makeMusic = [this](const std::string& key) { return host_.AddSound(key, true); };
  MatchManagers managers = MatchManagers::Build(runtime, host_.sprites(), options);
  menu_ = managers.menu;
  menu_->isOfflineGame = false;
  menu_->roads = Roads();
  menu_->lastRoad = lastRoad_;
  menu_->afterMatch = afterMatch_;
  afterMatch_.reset();
  if (lastRoad_ == MatchRoad::Online) menu_->privateRoomName = friendPassword_;  // a rematch meets the same friend
  managers.menu->gameObject().AddComponent<WordFilter>(tables_.wordList);
  backend_.Attach(runtime);
  MenuScene::Build(runtime, host_.sprites(), *menu_);
  analytics_.Give(MatchContext::Current());
  if (profile_) {
    menu_->user = *profile_;
    menu_->user.loaded = false;  // loaded again, from the save or the account
  } else if (LocalStorageManager::instance) {
    LocalStorageManager::instance->LoadChoicesInto(menu_->user);
  }
  sceneHoldsProfile_ = true;
  if (offline_) {
    menu_->GoOffline();
    ShowOffline(offlineNotice_);
  } else if (!probed_) {
    probed_ = true;
    Ref<MainMenuManager> menu(menu_);
    backend_.Probe([this, menu](bool reachable) {
      if (!menu) return;
      if (reachable) return menu->RefreshUI();  // a kept session the server refused asks for a login
      offlineNotice_ = NO_REACH;
      menu->GoOffline();
      ShowOffline(offlineNotice_);
    });
  } else if (backend_.authenticated() && BackendClient::instance) {
    // The account of the login made before the match; once it is there, the switches reach its flags.
    Ref<MainMenuManager> menu(menu_);
    BackendClient::instance->RefreshAccountDetails([this, menu, played](bool) {
      if (!menu) return;
      if (played) KeepSwitches(*played);
      menu->RunChainAfterMatch();
    });
  }
  if (played) KeepSwitches(*played);
}

// Said once a run: on the terminal, and on the main menu of the scene that found it out.
void ShellWindow::ShowOffline(const std::string& why) {
  if (why.empty()) return;
  std::fprintf(stderr, "korvath: %s\n", why.c_str());
  if (menu_ && menu_->noticeText) menu_->noticeText->text = why;
  offlineNotice_.clear();
}

void ShellWindow::DealAndBuild(MatchRoad road) {
  const int gameType = TicketGameType(road, friendPassword_);
  BackendClient* backend = BackendClient::instance;
  if (gameType < 0 || !backend || menu_->isOffline) return BuildMatch(road, std::nullopt);
  backend->StartMatch(gameType, road == MatchRoad::Campaign ? levelID_ : "",
                      [this, road](bool dealt, const std::string& id, int32_t seed) {
                        std::optional<Ticket> ticket;
                        if (dealt) ticket = Ticket{id, seed};
                        pending_ = [this, road, ticket] { BuildMatch(road, ticket); };
                      });
}

void ShellWindow::BuildMatch(MatchRoad road, const std::optional<Ticket>& ticket) {
  offline_ = menu_->isOffline;
  lastRoad_ = road;
  // The player's switches go into the match, whose profile is not the loaded one.
  const Switches switches = CurrentSwitches();
  const bool batterySaver = menu_->IsBatterySaverEnabled();
  // The loadout's rivals: the player's, and in pass and play the second seat's.
  std::array<std::string, 2> rivalIDs{menu_->user.rivalID(), ""};
  LoadoutDialog* loadout = LoadoutDialog::Find();
  // A rematch opens no loadout: the second rival chosen for the first match plays again.
  if (road == MatchRoad::PassAndPlay && loadout && !loadout->currentRivalID2.empty())
    secondRivalID_ = loadout->currentRivalID2;
  if (road == MatchRoad::PassAndPlay) rivalIDs[1] = secondRivalID_;
  // The player's matches book into the profile, which the match takes along; online only with a
  // signed-in account, whose id then names the player in the room. The computer playing itself
  // books nothing.
  profile_ = menu_->user;
  sceneHoldsProfile_ = road != MatchRoad::AIOnly && road != MatchRoad::Replay &&
                       (road != MatchRoad::Online || backend_.authenticated());
  std::optional<AllianceData> alliance = AllianceManager::instance ? AllianceManager::instance->allianceData : std::nullopt;
  ClearScene();
  match_ = std::make_unique<WindowMatch>(
      host_, tables_, KindOf(road), ticket ? std::optional(ticket->seed) : std::nullopt, SeatsOf(road),
      [this] {
        if (menu_) menu_->HandleGameOver();
      },
      road == MatchRoad::Campaign ? levelID_ : "", rivalIDs, road == MatchRoad::Online ? server_ : std::nullopt,
      friendPassword_, sceneHoldsProfile_ ? &*profile_ : nullptr, alliance, ticket ? ticket->id : "");
  menu_ = &match_->match().menu();
  menu_->roads = Roads();
  menu_->isOffline = offline_;
  menu_->lastRoad = road;
  if (MetagameManager* metagame = match_->match().context().metagameManager; metagame && ticket)
    metagame->matchTicket = ticket->id;
  if (road == MatchRoad::Replay) {
    menu_->fromReplay = true;  // before its network players start
    if (!lastRecord_.empty()) match_->match().context().storedRecord = lastRecord_;
  }
  menu_->UpdateBatterySaverEnabled(batterySaver, false);
  if (AudioManager::instance) AudioManager::instance->InitFromUserData(switches.music, switches.effects);
  backend_.Attach(host_.runtime());
  analytics_.Give(MatchContext::Current());
}

// Online a tutorial is played on a ticket, so that the server can book its completion.
void ShellWindow::DealTutorial(const std::string& tutorialID) {
  BackendClient* backend = BackendClient::instance;
  if (!backend || menu_->isOffline) return BuildTutorial(tutorialID, std::nullopt);
  backend->StartMatch(MetricsManager::GAME_TYPE_TUTORIAL, tutorialID,
                      [this, tutorialID](bool dealt, const std::string& id, int32_t seed) {
                        std::optional<Ticket> ticket;
                        if (dealt) ticket = Ticket{id, seed};
                        pending_ = [this, tutorialID, ticket] { BuildTutorial(tutorialID, ticket); };
                      });
}

// A tutorial: an offline match steered by its boxes, then the menus again.
void ShellWindow::BuildTutorial(const std::string& tutorialID, const std::optional<Ticket>& ticket) {
  offline_ = menu_->isOffline;
  const Switches switches = CurrentSwitches();
  profile_ = menu_->user;
  sceneHoldsProfile_ = false;  // the tutorial books into the save or the account alone
  ClearScene();
  TutorialMatch::Options options;
  options.tutorialID = tutorialID;
  if (ticket) {
    options.seed = ticket->seed;
    options.ticketID = ticket->id;
  }
  options.tables = tables_.cardsAndRivals;
  options.botNamesTable = tables_.botNames;
  options.makeSound = [this](const std::string& key) { return host_.AddSound(key); };
  options.makeMusic = [this](const std::string& key) { return host_.AddSound(key, true); };
  tutorial_ = std::make_unique<TutorialMatch>(host_.runtime(), host_.sprites(), std::move(options));
  menu_ = &tutorial_->match().menu();
  menu_->roads = Roads();
  menu_->isOffline = offline_;
  auto* after = host_.runtime().CreateObject("Tutorial")->AddComponent<MenuAfterTutorial>();
  after->match = tutorial_.get();
  after->then = [this] {
    if (menu_ && menu_->user.GetNextTutorialToComplete())
      afterMatch_ = MainMenuManager::ShowDialogAfterAction::JustCompletedATutorialAndThereAreMore;
    pending_ = [this] { BuildMenus(); };
  };
  if (AudioManager::instance) AudioManager::instance->InitFromUserData(switches.music, switches.effects);
  backend_.Attach(host_.runtime());
  analytics_.Give(MatchContext::Current());
  tutorial_->Start();
}

}  // namespace korvath
