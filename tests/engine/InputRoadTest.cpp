/*
 * Follows inputs on one device, where the offline room returns a sent input within the sending
 * call. An input can be held in a network player's _pendingSendData, queued in the replay log's
 * pendingLog, or recorded in its log and applied to the seat. StartOfflineMatch leaves input
 * suspended with the seed and the start recorded as entries 0 and 1. AcceptInput opens input, and
 * handling a move suspends it again, so the tests call it before each move they want applied.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameRandom.h"
#include "engine/ReplayLog.h"
#include "engine/SubtractiveRandom.h"
#include "opponents/AIPlayer.h"
#include "platform/runtime/Log.h"
#include "tests/engine/InputRoadFixture.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

using T = RemoteCallType;

class InputRoadTest : public InputRoadFixture {
 protected:
  // at() throws if a test asks before StartOfflineMatch has made the network players.
  NetworkPlayer* first() const { return NetworkPlayer::networkPlayers.get().at(0).Get(); }
  NetworkPlayer* second() const { return NetworkPlayer::networkPlayers.get().at(1).Get(); }
};

TEST_F(InputRoadTest, OfflineSetUpTiesBothSidesAndRecordsSeedAndStart) {
  StartOfflineMatch();
  ASSERT_EQ(NetworkPlayer::networkPlayers.get().size(), 2u);
  EXPECT_TRUE(first()->isLocalPlayer());
  // Only the first network player counts as local, yet both act as server, since there is no other
  // device.
  EXPECT_FALSE(second()->isLocalPlayer());
  EXPECT_TRUE(first()->isServer() && second()->isServer());
  EXPECT_EQ(top()->GetNetworkPlayer(), first());
  EXPECT_EQ(bottom()->GetNetworkPlayer(), second());
  EXPECT_EQ(first()->GetPlayer(), top());
  EXPECT_EQ(NetworkPlayer::remotePlayerUserID, "LOCAL_FRIEND");
  EXPECT_EQ(NetworkPlayer::userIDOfNetPlayer0, "alice");
  EXPECT_THAT(engine->orderedPlayers(), ::testing::ElementsAre(top(), bottom()));
  EXPECT_EQ(Count("ALL PLAYERS READY"), 1);

  ASSERT_EQ(LoggedTypes(), (std::vector<T>{T::TYPE_SEED, T::TYPE_START_GAME}));
  EXPECT_EQ(replayLog().log[0].id, 0);
  EXPECT_EQ(replayLog().log[1].id, 1);
  int32_t seed = replayLog().log[0].d.iv;
  // The seed lies between 1 and one below the largest int32_t, so neither 0 nor 2147483647 is
  // drawn.
  EXPECT_GE(seed, 1);
  EXPECT_LE(seed, 2147483646);
  EXPECT_EQ(GameRandom::Range(0, 1000000, true), SubtractiveRandom(seed).Range(0, 1000000));
  EXPECT_EQ(engine->currentRound, 0);  // StartGame ran and began the first round
  EXPECT_EQ(engine->gameID, NetworkPlayer::localGameIDPrefix.get() + "_Alice_Bob");
  EXPECT_TRUE(NetworkPlayer::localGameIDPrefix.get().ends_with("_offline room"));
  EXPECT_EQ(Count("checking if client is in sync"), 0);  // offline nothing catches up
  EXPECT_EQ(engine->_timePerCombatTurn, 60);          // a new user's own turn times
}

TEST_F(InputRoadTest, PassAndPlaySetsNoTurnTimeAndSendsBothSeatsHeldInputs) {
  // Has to be set before the match starts, because the set-up run there chooses the turn times and
  // the second seat's role.
  menu->isLocalFriendGame = true;
  StartOfflineMatch();
  EXPECT_EQ(engine->_timePerCombatTurn, 45);  // unchanged
  EXPECT_TRUE(second()->isLocalPlayerOrLocalFriend());
  second()->SendData(Swipe(Direction::RIGHT), false);  // input is still suspended
  EXPECT_TRUE(second()->_pendingSendData);
  // Opening input sends what is held for the second seat as well, as it counts as a local
  // friend's.
  engine->AcceptInput();
  EXPECT_EQ(bottom()->swipes, (std::vector<Direction>{Direction::RIGHT}));
}

TEST_F(InputRoadTest, AReplayDrawsNoSeedAndDropsEverySentInput) {
  menu->fromReplay = true;
  StartOfflineMatch();
  EXPECT_EQ(NetworkPlayer::remotePlayerUserID, "Unknown");
  // The record's own seed and start are applied, nothing else.
  ASSERT_EQ(LoggedTypes(), (std::vector{RemoteCallType::TYPE_SEED, RemoteCallType::TYPE_START_GAME}));
  // The seed of 1 comes from the loaded record, so it can be checked as a fixed value.
  EXPECT_EQ(replayLog().log[0].d.iv, 1);
  EXPECT_EQ(Count("loaded blah"), 1);
  // In a replay a sent input is dropped with a log line, so the log still holds two entries
  // afterwards.
  first()->SendData(Swipe(Direction::UP), false);
  EXPECT_EQ(Count("fromReplay"), 1);
  EXPECT_EQ(replayLog().Count(), 2);
}

TEST_F(InputRoadTest, OfflineInputsAreRecordedAndAppliedWithinTheSendingCall) {
  StartOfflineMatch();
  engine->AcceptInput();
  first()->SendData(Swipe(Direction::UP), false);
  EXPECT_EQ(top()->swipes, (std::vector<Direction>{Direction::UP}));
  // Already cleared when SendData returns, because offline the input comes back within the call.
  EXPECT_FALSE(first()->_currentSendData);
  EXPECT_TRUE(engine->inputShouldBeQueued());  // handling a move suspends input
  // The first move suspended input, so without this the second swipe would not be applied at once.
  engine->AcceptInput();
  second()->SendData(Swipe(Direction::LEFT), false);  // offline every seat may send
  EXPECT_EQ(bottom()->swipes, (std::vector<Direction>{Direction::LEFT}));
  // The seed and the start take ids 0 and 1, so the two swipes get 2 and 3, with pnid 0 for the
  // top seat and 1 for the bottom.
  ASSERT_EQ(replayLog().Count(), 4);
  EXPECT_EQ(replayLog().log[2].pnid, 0);
  EXPECT_EQ(replayLog().log[3].pnid, 1);
  EXPECT_EQ(replayLog().log[3].id, 3);
}

TEST_F(InputRoadTest, OneOwnInputIsHeldWhileInputIsBlocked) {
  StartOfflineMatch();  // the start leaves input suspended
  first()->SendData(Swipe(Direction::UP), false);
  // The held input is not replaced by a later one, so UP is what goes out.
  first()->SendData(Swipe(Direction::DOWN), false);  // one is held already
  EXPECT_EQ(first()->_pendingSendData, Swipe(Direction::UP));
  EXPECT_TRUE(top()->swipes.empty());
  engine->AcceptInput();  // nothing queued, so the held input goes out
  EXPECT_EQ(top()->swipes, (std::vector<Direction>{Direction::UP}));
  EXPECT_FALSE(first()->_pendingSendData);

  top()->movesLeft = 0;
  first()->SendData(Swipe(Direction::RIGHT), false);  // no moves left: dropped
  EXPECT_FALSE(first()->_pendingSendData);
  top()->movesLeft = 1;
  first()->SendData(Swipe(Direction::RIGHT), false);
  ASSERT_TRUE(first()->_pendingSendData);
  // The count equals this log's own, so nothing is missing; the input is queued only because input
  // is suspended.
  first()->ReceiveData(Swipe(Direction::LEFT), -1, replayLog().Count());  // any input received for the seat drops it
  EXPECT_FALSE(first()->_pendingSendData);
  EXPECT_EQ(replayLog().pendingLog.size(), 1u);  // the received one is queued meanwhile
}

TEST_F(InputRoadTest, LeavingAndComputerInputsPassWhileCatchingUp) {
  StartOfflineMatch();
  engine->AcceptInput();
  engine->catchingUpToServer = true;
  // The component on the seat's object marks its inputs as the computer's, which lets them pass
  // during a catch-up.
  bottom()->gameObject().AddComponent<AIPlayer>();
  second()->SendData(Swipe(Direction::DOWN), false);
  EXPECT_EQ(bottom()->swipes, (std::vector<Direction>{Direction::DOWN}));
  engine->AcceptInput();
  // Set again so that the human's move meets a catch-up whatever the computer's move left behind.
  engine->catchingUpToServer = true;
  first()->SendData(Swipe(Direction::UP), false);
  EXPECT_TRUE(first()->_pendingSendData);  // a human's move waits
  // Leaving does not wait behind the held swipe: it is applied within this call and marks the
  // match as forfeited.
  first()->SendData(Leave(), false);
  EXPECT_EQ(top()->leaves, 1);
  EXPECT_TRUE(AnimationManager::FORFEITING);
}

TEST_F(InputRoadTest, QueuedInputsComeOutOnePerAcceptance) {
  StartOfflineMatch();
  int arrival = replayLog().Count();
  second()->ReceiveData(Swipe(Direction::UP), -1, arrival);
  second()->ReceiveData(Swipe(Direction::DOWN), -1, arrival);
  // Written directly, so that a held input and queued ones exist side by side.
  first()->_pendingSendData = Swipe(Direction::LEFT);
  ASSERT_EQ(replayLog().pendingLog.size(), 2u);
  EXPECT_EQ(replayLog().pendingLog[0].id, arrival);  // queued entries share the id they arrived with
  EXPECT_EQ(replayLog().pendingLog[1].id, arrival);

  // Each acceptance lets one input through, and the queue goes before the held one: UP, then DOWN,
  // and LEFT only at the third.
  engine->AcceptInput();
  EXPECT_EQ(bottom()->swipes, (std::vector<Direction>{Direction::UP}));
  EXPECT_TRUE(engine->inputShouldBeQueued());
  EXPECT_TRUE(top()->swipes.empty());  // no held input goes out beside a queued one
  engine->AcceptInput();
  EXPECT_EQ(bottom()->swipes, (std::vector<Direction>{Direction::UP, Direction::DOWN}));
  EXPECT_TRUE(top()->swipes.empty());
  engine->AcceptInput();
  EXPECT_EQ(top()->swipes, (std::vector<Direction>{Direction::LEFT}));
}

TEST_F(InputRoadTest, AQueuedLeaveOfASeatWithoutNetworkPlayerStillEndsTheMatch) {
  StartOfflineMatch();
  int count = replayLog().Count();
  // Input is still suspended, so the swipe and the leave are both queued before the network player
  // goes.
  second()->ReceiveData(Swipe(Direction::UP), -1, count);
  second()->ReceiveData(Leave(), -1, count);
  rt.Destroy(&second()->gameObject());  // the seat's device is gone
  host.RunFrame();
  EXPECT_EQ(Count("network player destroyed"), 1);
  // This acceptance uses up the swipe without applying it; the next one reaches the leave, which
  // still gets to the player.
  engine->AcceptInput();
  EXPECT_TRUE(bottom()->swipes.empty());  // its other inputs are dropped
  engine->AcceptInput();
  EXPECT_EQ(bottom()->leaves, 1);
  EXPECT_TRUE(replayLog().pendingLog.empty());
}

TEST_F(InputRoadTest, ReplayIdsAndTheCatchUpSpeed) {
  StartOfflineMatch();
  struct Case {
    int replayOffset;  // against the log count; -100 for "none" (-1)
    int behind;        // countOnServer minus the log count
    bool recorded;
    bool catchingUp;
  };
  // The log starts at 2 entries and grows by one per recorded case. Being one entry behind does
  // not start the catch-up speed, but two does. The last case has a count of 7 and an offset of 1,
  // so id 8 arrives where 7 is expected.
  for (const Case& c : {Case{0, 0, true, false}, Case{-100, 1, true, false}, Case{-100, 2, true, true},
                        Case{-100, 5, true, true}, Case{-2, 0, true, false}, Case{1, 0, false, false}}) {
    // Input and both flags are reset for each case, so that a flag seen afterwards was set by that
    // case.
    engine->AcceptInput();
    engine->catchingUpToServer = false;
    AnimationManager::CATCHING_UP = false;
    int count = replayLog().Count();
    int replayID = c.replayOffset == -100 ? -1 : count + c.replayOffset;
    // An id beyond the log count stops ReceiveData before it finishes; Guard catches that and
    // reports it, so the test can go on.
    bool completed =
        Runtime::Guard("test", [&] { second()->ReceiveData(Swipe(Direction::UP), replayID, count + c.behind); });
    SCOPED_TRACE("replay id " + std::to_string(replayID) + ", behind " + std::to_string(c.behind));
    EXPECT_EQ(replayLog().Count(), count + (c.recorded ? 1 : 0));
    EXPECT_EQ(AnimationManager::CATCHING_UP, c.catchingUp);
    if (c.recorded) {
      // A given replay id is kept even if it is lower than the entry's position: with 6 entries
      // and an offset of -2, the new one gets id 4.
      EXPECT_EQ(replayLog().log.back().id, replayID == -1 ? count : replayID);
    }
    EXPECT_EQ(completed, c.recorded);
  }
  EXPECT_EQ(Count("replayID out of order got 8 expected 7 #"), 1);
  EXPECT_EQ(bottom()->swipes.size(), 5u);  // the out-of-order one was not applied
}

}  // namespace
