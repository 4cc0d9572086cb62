#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "cards/Card.h"
#include "cards/District.h"
#include "engine/DrawPool.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"
#include "presentation/PhaseDisplay.h"
#include "tests/scene/MatchSceneFixture.h"

namespace korvath::scenetest {

// An offline match on the match scene with a phase banner, run to its first drafting turn.
class DraftingFixture : public MatchSceneFixture {
 protected:
  DraftingFixture() {
    SceneObject* banner = rt.CreateObject("PhaseBanner");
    phases = banner->AddComponent<PhaseDisplay>();
    phases->group = banner->AddComponent<AlphaGroup>();
    for (int phase = 0; phase < 5; ++phase)
      phases->texts.emplace_back(banner->CreateChild("Label")->AddComponent<Text>());
    engine->phaseDisplay = phases;
  }

  void StartMatch() {
    StartOfflineMatch();
    RunUntil([this] { return ReadyToDraft(); }, 30);
  }

  bool ReadyToDraft() const {
    return engine->state == StateEnum::STATE_PLACING && !engine->inputShouldBeQueued() &&
           !top()->currentDrawPool->GetCards().empty();
  }

  // Runs frames until done() holds, at most `seconds` of match time; false when it never held.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (done()) return true;
      host.RunFrame();
    }
    return done();
  }

  static Direction FirstDraftable(Player* player) {
    DrawPool& pool = *player->currentDrawPool;
    std::vector<Card*> cards = pool.GetDraftableDrawnCards();
    return cards.empty() ? Direction::NONE : pool.GetDirectionOfCard(cards.front());
  }

  // One input of the side through the input road, and the frames it needs. It waits until input
  // is open: only the local seat's input made while it is blocked is held and sent later, and
  // this fixture plays both seats.
  void Send(Player* player, Direction direction) {
    RunUntil([this] { return !engine->inputBlocked(); }, 30);
    player->GetNetworkPlayer()->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, direction, 0),
                                         true);
    host.RunSeconds(1);
  }

  // Both sides pick their first draftable card; returns once the turn has resolved.
  void PlayTurn() {
    int turn = engine->turnsTaken;
    Send(top(), FirstDraftable(top()));
    Send(bottom(), FirstDraftable(bottom()));
    ASSERT_TRUE(RunUntil([&] { return engine->turnsTaken == turn + 1; }, 30));
  }

  static size_t DistrictSize(Player* player) { return player->district->GetCards().size(); }

  PhaseDisplay* phases = nullptr;
};

}  // namespace korvath::scenetest
