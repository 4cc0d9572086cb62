/*
 * Covers the engine's match-wide state: making and looking up the players, gating input, the speed
 * button, the values set at the start of a game and the game type reported for metrics. The tests
 * drive the engine directly, mostly by setting its public fields and the menu's flags and then
 * reading the result. Fields are often given wrong values first, so that a check passes only if
 * the call really wrote them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "opponents/AIPlayer.h"
#include "opponents/RoomMatchmaker.h"
#include "scripted/CampaignManager.h"

using namespace korvath;

namespace {

class GameEngineTest : public EngineFixture {
 protected:
  // Searches the scene on every call, because Restart replaces the players and a stored pointer
  // would go stale.
  Player* top() const { return engine->topPlayerParent->GetComponentInChildren<Player>(); }
  Player* bottom() const { return engine->bottomPlayerParent->GetComponentInChildren<Player>(); }
};

TEST_F(GameEngineTest, InitMakesTwoFreshPlayersEachTime) {
  Player* first = top();
  Player* second = bottom();
  ASSERT_TRUE(first && second);
  EXPECT_THAT(engine->orderedPlayers(), ::testing::ElementsAre(first, second));
  EXPECT_EQ(first->offscreenCards->localPosition(), Vec2(10, 300));
  // The template puts the offscreen point at y 300 for both sides, so the engine has to flip the
  // sign for the bottom one.
  EXPECT_EQ(second->offscreenCards->localPosition(), Vec2(10, -300));  // the bottom side is mirrored

  CampaignLevel level;
  engine->campaignLevel = &level;
  engine->state = StateEnum::STATE_POSTGAME;
  // Everything a finished match could leave behind is set to a non-default value here, so each
  // check after Restart shows a real reset.
  engine->gameOver = engine->cityFull = engine->_inputSuspended = engine->catchingUpToServer = true;
  engine->turnsTaken = 9;
  engine->currentRound = 3;
  engine->_lastTurnRanOutOfTime = 4;
  engine->gameID = "room-1";
  AnimationManager::FORFEITING = true;
  // Unlike the raw pointer, a Ref turns false once its player is destroyed, which makes the check
  // after Restart possible.
  Ref<Player> oldFirst(first);
  engine->Restart();

  EXPECT_FALSE(oldFirst);
  ASSERT_EQ(engine->orderedPlayers().size(), 2u);
  EXPECT_EQ(engine->GetLocalPlayer(), top());
  EXPECT_NE(top(), nullptr);
  EXPECT_EQ(engine->state, StateEnum::STATE_PREGAME);
  EXPECT_FALSE(engine->gameOver || engine->cityFull || engine->_inputSuspended || engine->catchingUpToServer);
  EXPECT_EQ(engine->turnsTaken, 0);
  EXPECT_EQ(engine->currentRound, 0);
  // The reset value is -2 and not 0, since 0 is what turnsTaken starts with.
  EXPECT_EQ(engine->_lastTurnRanOutOfTime, -2);
  EXPECT_EQ(engine->gameID, "");
  EXPECT_EQ(engine->campaignLevel, nullptr);
  EXPECT_FALSE(AnimationManager::FORFEITING);
  host.RunFrame();
  EXPECT_EQ(engine->topPlayerParent->ChildCount(), 1);  // the old objects are gone after the frame
}

TEST_F(GameEngineTest, PlayerLookups) {
  Player* local = top();
  Player* remote = bottom();
  EXPECT_EQ(engine->GetPlayerByLocation(0), local);
  EXPECT_EQ(engine->GetPlayerByLocation(1), remote);
  // A location beyond the two sides falls to the remote player instead of failing.
  EXPECT_EQ(engine->GetPlayerByLocation(5), remote);
  EXPECT_EQ(engine->GetPlayerLocation(local), 0);
  EXPECT_EQ(engine->GetPlayerLocation(remote), 1);
  EXPECT_EQ(engine->GetRemotePlayer(), remote);
  EXPECT_EQ(engine->GetOtherPlayer(remote), local);
  // Null is not the local player, and the answer for anyone else is the local one.
  EXPECT_EQ(engine->GetOtherPlayer(nullptr), local);

  // This device is net player 1: the set-up puts the other side first, the locations stay.
  NetworkPlayer::userIDOfNetPlayer0 = "them";
  // Net ids follow userIDOfNetPlayer0, so the list is given with net player 0 first. Location 0
  // and 1 do not depend on that order.
  engine->SetOrderedPlayers({remote, local});
  EXPECT_EQ(engine->netPlayer0(), remote);
  EXPECT_EQ(engine->netPlayer1(), local);
  EXPECT_EQ(engine->GetLocalPlayer(), local);
  EXPECT_EQ(engine->GetOtherPlayer(local), remote);
  EXPECT_EQ(engine->GetPlayerByPlayerNetID(2), nullptr);

  // Without this id no side can be told to be net player 0, and the lookup throws after logging
  // instead of guessing.
  NetworkPlayer::userIDOfNetPlayer0.get().clear();
  EXPECT_THROW(engine->netPlayer0(), FatalError);
  EXPECT_TRUE(Logged("<color=red>Cannot determine player netID #"));
}

TEST_F(GameEngineTest, LocalOrLocalFriend) {
  EXPECT_TRUE(engine->IsLocalPlayerOrLocalFriend(top()));
  EXPECT_FALSE(engine->IsLocalPlayerOrLocalFriend(bottom()));
  EXPECT_FALSE(engine->IsLocalPlayerOrLocalFriend(nullptr));
  menu->isLocalFriendGame = true;
  EXPECT_TRUE(engine->IsLocalPlayerOrLocalFriend(top()));
  EXPECT_TRUE(engine->IsLocalPlayerOrLocalFriend(bottom()));
  // A null player is refused even in a local friend game, where both real players are accepted.
  EXPECT_FALSE(engine->IsLocalPlayerOrLocalFriend(nullptr));
}

TEST_F(GameEngineTest, InputGate) {
  menu->gameCanvas->SetEnabled(false);  // a move handled while the match screen is hidden changes nothing
  engine->SuspendInput();
  EXPECT_FALSE(engine->inputShouldBeQueued());
  // Set by hand because SuspendInput has no effect while the canvas is disabled. AcceptInput must
  // be ignored in the same way, so the flag stays set.
  engine->_inputSuspended = true;
  engine->AcceptInput();
  EXPECT_TRUE(engine->inputShouldBeQueued());

  menu->gameCanvas->SetEnabled(true);
  engine->AcceptInput();
  EXPECT_FALSE(engine->inputShouldBeQueued());
  EXPECT_FALSE(engine->inputBlocked());
  engine->SuspendInput();
  EXPECT_TRUE(engine->inputShouldBeQueued());
  EXPECT_TRUE(engine->inputBlocked());
  engine->AcceptInput();

  // Blocked and queued are separate answers. Suspended input is blocked and also queued for later,
  // while catching up with the server blocks it without queueing.
  engine->catchingUpToServer = true;
  EXPECT_TRUE(engine->inputBlocked());
  EXPECT_FALSE(engine->inputShouldBeQueued());
  engine->catchingUpToServer = false;
  menu->remotePlayerDisconnected = true;
  EXPECT_TRUE(engine->inputBlocked());
}

TEST_F(GameEngineTest, SpeedControl) {
  auto* image = rt.CreateObject("Speed")->AddComponent<Image>();
  engine->speedButtonImage = image;
  const Color yellow{1, 235 / 255.0f, 90 / 255.0f, 1};

  engine->ToggleSpeed();
  // The multiplier is smaller when the game is faster: 0.5 is the fast setting and tints the
  // button, 1 is normal speed with a white button.
  EXPECT_EQ(AnimationManager::speedMultiplier, 0.5f);
  EXPECT_EQ(image->color, yellow);
  engine->ToggleSpeed();
  EXPECT_EQ(AnimationManager::speedMultiplier, 1.0f);
  EXPECT_EQ(image->color, Color::White());

  engine->SetSpeed(0.5f, false);
  engine->SetSpeed(0.75f, true);  // any other speed keeps the tint
  EXPECT_EQ(AnimationManager::speedMultiplier, 0.75f);
  EXPECT_EQ(image->color, yellow);
  // Toggling switches between 1 and 0.5 only, so at 0.75 it leaves the speed as it is.
  engine->ToggleSpeed();
  EXPECT_EQ(AnimationManager::speedMultiplier, 0.75f);
}

TEST_F(GameEngineTest, StartGameSetsTheMatchUp) {
  auto* caption = rt.CreateObject("Turns")->AddComponent<Text>();
  caption->gameObject().SetActive(false);
  engine->turnsText = caption;
  engine->tutorialAudioButtons = rt.CreateObject("AudioButtons");
  engine->conquestChests = rt.CreateObject("Chests");
  // This flag is what makes StartGame begin at 0.5; the tutorial test has no such flag and starts
  // at 1.
  menu->user.flags = {"FastMode"};
  // A fixed clock makes the time checks exact: 1773619200000 ms is stored as 1773619200 whole
  // seconds.
  host.clock().SetUnixMillis(1773619200000);
  menu->startNewGameSearchTime = GameEngine::Now(true) - std::chrono::milliseconds(1500);
  // These values differ from what a normal match uses, so StartGame has to overwrite them.
  engine->maxCardsPerDistrict = 2;
  engine->vpPerGold = 7;
  engine->numConquestChests = 1;
  engine->turnsTaken = 5;

  engine->StartGame();

  EXPECT_EQ(AnimationManager::speedMultiplier, 0.5f);
  EXPECT_EQ(engine->maxCardsPerDistrict, 8);
  EXPECT_EQ(engine->numConquestChests, 3);
  EXPECT_EQ(engine->vpPerGold, 0.5f);
  EXPECT_EQ(engine->totalTurns, 16);
  EXPECT_EQ(engine->initialGold, 20);
  EXPECT_EQ(engine->goldIncome, 8);
  EXPECT_EQ(engine->turnsTaken, 0);
  // No round has begun yet. The caption still has to name round 1, so it cannot simply print this
  // number plus one less turn of the counter: it must handle -1.
  EXPECT_EQ(engine->currentRound, -1);
  EXPECT_TRUE(engine->inputShouldBeQueued());
  EXPECT_TRUE(caption->gameObject().activeSelf());
  EXPECT_EQ(caption->text, "Round 1/4");  // the round about to start, never "Round 0/4"
  EXPECT_FALSE(engine->tutorialAudioButtons->activeSelf());
  EXPECT_FALSE(engine->conquestChests->activeSelf());
  EXPECT_EQ(engine->_gameStartTime, 1773619200);
  EXPECT_TRUE(Logged("LogUserMetric StartGame 2 1500"));  // matchmaking game, 1.5 s after the search began

  host.RunSeconds(2);
  EXPECT_EQ(engine->GameTimeInSeconds(), 2);
  // A full city replaces the round count in the caption, whatever the current round is.
  engine->cityFull = true;
  engine->RefreshUI();
  EXPECT_EQ(caption->text, "Final Round");
}

TEST_F(GameEngineTest, StartGameInATutorial) {
  Tutorial tutorial;
  // Each flag changes one thing checked below: the audio buttons appear, and the district limit
  // drops from 8 to 6.
  tutorial.flags = {{Tutorial::TutorialFlag::AUDIO_BUTTONS, true},
                    {Tutorial::TutorialFlag::SIX_CARDS_PER_DISTRICT, true}};
  tutorials->SetCurrentTutorial(&tutorial);
  menu->isOfflineGame = true;
  engine->tutorialAudioButtons = rt.CreateObject("AudioButtons");
  engine->tutorialAudioButtons->SetActive(false);

  engine->StartGame();

  EXPECT_EQ(AnimationManager::speedMultiplier, 1.0f);
  EXPECT_EQ(engine->maxCardsPerDistrict, 6);
  EXPECT_TRUE(engine->tutorialAudioButtons->activeSelf());
  // An offline tutorial must not be counted as a started match.
  EXPECT_FALSE(Logged("LogUserMetric StartGame"));
  tutorials->ClearTutorial();
}

TEST_F(GameEngineTest, GameTypeOfTheMatch) {
  struct Case {
    bool offline, localFriend, fake, privateRoom, tutorial, campaign;
    float difficulty;
    int type;
    std::string levelID;
  };
  // Several flags can hold at once, so the rows also fix which one wins. A tutorial beats the
  // campaign it belongs to, and fake multiplayer and local friend games beat plain solo although
  // all of them are offline. In solo play, difficulty 0.4 counts as normal and 1 as hard.
  const Case cases[] = {
      {false, false, false, false, false, false, 0, MetricsManager::GAME_TYPE_MATCH_MP, ""},
      {false, false, false, true, false, false, 0, MetricsManager::GAME_TYPE_FRIEND_MP, ""},
      {true, false, true, false, false, false, 0.4f, MetricsManager::GAME_TYPE_FAKE_MP, ""},
      {true, true, false, false, false, false, 0, MetricsManager::GAME_TYPE_FRIEND_MP_LOCAL, ""},
      {true, false, false, false, true, true, 1, MetricsManager::GAME_TYPE_TUTORIAL, ""},
      {true, false, false, false, false, true, 0.4f, MetricsManager::GAME_TYPE_CAMPAIGN, "newtricks_2"},
      {true, false, false, false, false, false, 0.4f, MetricsManager::GAME_TYPE_SOLO_NORMAL, ""},
      {true, false, false, false, false, false, 1, MetricsManager::GAME_TYPE_SOLO_HARD, ""},
  };
  auto* rooms = rt.CreateObject("Rooms")->AddComponent<RoomMatchmaker>();
  menu->roomMatchmaker = rooms;
  // The difficulty is read from the computer player, so the component has to sit on the bottom
  // player before the loop.
  auto* ai = bottom()->gameObject().AddComponent<AIPlayer>();  // the computer sits at net id 1
  Tutorial tutorial;
  auto* campaigns = rt.CreateObject("Campaigns")->AddComponent<CampaignManager>();
  // The third level of the first campaign; its id is the one expected in the campaign row. Other
  // rows must report an empty id, even the tutorial row, which also has this level set.
  CampaignLevel& level = *campaigns->campaigns[0].levels[2];
  for (const Case& c : cases) {
    menu->isOfflineGame = c.offline;
    menu->isLocalFriendGame = c.localFriend;
    menu->isFakeMPGame = c.fake;
    rooms->privateRoomName = c.privateRoom ? "secret" : "";
    // Null takes the tutorial away again, so no row inherits it from the one before.
    tutorials->SetCurrentTutorial(c.tutorial ? &tutorial : nullptr);
    engine->campaignLevel = c.campaign ? &level : nullptr;
    ai->difficulty = c.difficulty;
    EXPECT_EQ(metrics->GetGameType(), c.type) << c.type;
    EXPECT_EQ(metrics->GetGameLevelID(), c.levelID) << c.type;
  }
  tutorials->ClearTutorial();
}

}  // namespace
