/*
 * Sets up a whole running match environment for the tests of match ends, chests and tutorials. The
 * constructor registers the templates, adds the managers, connects a scripted backend and starts
 * the engine, then runs one frame. A test then picks the kind of match with SetGameType, acts on
 * the inherited metagame object, calls Frames to let dialogs appear, and inspects the outcome
 * through Sent, StatsDialog and Selector. Some of the state is static and is set anew for each
 * scene.
 */
#pragma once

#include <string>
#include <vector>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "engine/NetworkPlayer.h"
#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/QuestManager.h"
#include "metagame/QuestsView.h"
#include "opponents/RoomMatchmaker.h"
#include "scene/MetagameTemplates.h"
#include "scene/StatsDialogTemplate.h"
#include "scripted/CampaignLevel.h"
#include "scripted/TutorialManager.h"
#include "services/BackendClient.h"
#include "services/UserStatsManager.h"
#include "tests/metagame/ProfileScene.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::profiletest {

// The profile's scene with the match engine, the tutorial and quest managers, the ladder and a
// backend client online with a scripted backend service; the quests save through FakeBackend.
class MetagameScene : public ProfileScene {
 public:
  test::ScriptedBackendService service;
  TutorialManager* tutorials = nullptr;
  QuestManager* quests = nullptr;
  BackendClient* sparks = nullptr;
  GameEngine* engine = nullptr;
  RoomMatchmaker* rooms = nullptr;
  Tutorial tutorial;
  CampaignLevel level;
  int returnedToMenu = 0;

  MetagameScene() {
    for (const char* key : {"freeChest", "silverChest", "goldChest", "rivalCardFrameRare", "rivalCardBorderEpic"})
      sprites.Declare(key);
    MetagameTemplates::Register(rt);
    StatsDialogTemplate::Register(rt);
    rt.RegisterTemplate("Player", [](SceneObject& root) {
      auto* player = root.AddComponent<Player>();
      player->offscreenCards = root.CreateChild("offscreen");
    });
    dialogs->gameStatsDialogTemplate = StatsDialogTemplate::NAME;
    SceneObject* managers = rt.CreateObject("Metagame");
    tutorials = managers->AddComponent<TutorialManager>();
    quests = managers->AddComponent<QuestManager>();
    managers->AddComponent<UserStatsManager>();
    rooms = managers->AddComponent<RoomMatchmaker>();
    menu->roomMatchmaker = rooms;
    sparks = managers->AddComponent<BackendClient>();
    sparks->SetBackend(&service);
    ProfileBackend::instance = &backend;
    menu->isOffline = false;
    user().loaded = true;
    user().userID = "me";
    // Has to equal the userID given to the user above, so that net player 0 is the local player
    // and "them" the opponent.
    NetworkPlayer::userIDOfNetPlayer0 = "me";
    NetworkPlayer::remotePlayerUserID = "them";
    SceneObject* engineObject = rt.CreateObject("Engine");
    // The engine stays inactive until both player parents are assigned, so whatever runs on
    // activation finds them in place.
    engineObject->SetActive(false);
    engine = engineObject->AddComponent<GameEngine>();
    engine->topPlayerParent = rt.CreateObject("Top");
    engine->bottomPlayerParent = rt.CreateObject("Bottom");
    engineObject->SetActive(true);
    menu->roads.returnToMenu = [this] { ++returnedToMenu; };
    // The key is static and would otherwise carry over from an earlier test in the same process.
    QuestsView::lastSeenQuestsStateKey.clear();  // a new run of the app
    tutorial.id = "tutorial1";
    host.RunFrame();
  }
  // The level is a member of this class and is destroyed before the base scene that owns the
  // engine, so the engine must let go of its pointer first.
  ~MetagameScene() { engine->campaignLevel = nullptr; }

  // The kind of match: 1 hard computer, 2 public online, 3 disguised, 4 private online, 6 campaign, 7 pass and play.
  void SetGameType(int type) {
    // Every call sets all five values, so nothing of an earlier type remains. Public online, type
    // 2, is the case with every flag off, no room name and no level; a disguised match is an
    // offline game with isFakeMPGame on top.
    menu->isOfflineGame = type == 1 || type == 3 || type == 6 || type == 7;
    menu->isFakeMPGame = type == 3;
    menu->isLocalFriendGame = type == 7;
    rooms->privateRoomName = type == 4 ? "secret" : "";
    engine->campaignLevel = type == 6 ? &level : nullptr;
  }

  // Events sent to the backend with this key, in order.
  std::vector<nlohmann::json> Sent(const std::string& key) const {
    std::vector<nlohmann::json> found;
    for (const auto& sent : service.sent)
      if (sent.kind == key) found.push_back(sent.attributes);
    return found;
  }

  // Null while no such dialog exists, which the tutorial test relies on to show that no stats are
  // presented.
  GameStatsDialog* StatsDialog() { return rt.root().GetComponentInChildren<GameStatsDialog>(true); }
  GameRewardSelector* Selector() { return rt.root().GetComponentInChildren<GameRewardSelector>(true); }
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) host.RunFrame();
  }
};

}  // namespace korvath::profiletest
