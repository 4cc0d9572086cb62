// The drafting turn: both sides pick at once, then one chain buys, places and passes the pools.
#include <algorithm>
#include <vector>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchCampaign.h"
#include "engine/MatchComputers.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchProfile.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "presentation/FocusManager.h"

namespace korvath {
namespace {

void ClearCardFocus(PendingAction* invoker) {
  if (FocusManager::instance) FocusManager::instance->ClearCardFocus(invoker);
}

}  // namespace

// The size check matters: all_of is true for an empty list, so without it a match with no players
// would count as computer-only.
bool GameEngine::aiOnlyGame() const {
  PlayerList players = orderedPlayers();
  return players.size() == 2 &&
         std::all_of(players.begin(), players.end(), [](Player* player) { return player->GetComponent<ComputerPlayer>(); });
}

// At most one computer is asked, by the first case that fits: net player 0 when both seats are
// computers, net player 1 in a fake multiplayer game, or the computer on this device's seat
// online. In other games nobody is asked here; HandlePlayerSelection does it when it finds that
// seat not ready.
void GameEngine::AskComputerToDraft() {
  Player* first = netPlayer0();
  Player* second = netPlayer1();
  ComputerPlayer* firstAI = first ? first->GetComponent<ComputerPlayer>() : nullptr;
  ComputerPlayer* secondAI = second ? second->GetComponent<ComputerPlayer>() : nullptr;
  Player* local = GetLocalPlayer();
  ComputerPlayer* localAI = local ? local->GetComponent<ComputerPlayer>() : nullptr;
  if (aiOnlyGame() && firstAI)
    firstAI->SelectGoodCard(true, false);
  else if (isFakeMPGame && secondAI)
    secondAI->SelectGoodCard(true, true);
  else if (!isOfflineGame && localAI)  // online a computer plays this device's seat
    localAI->SelectGoodCard(true, false);
}

// Until the city is full, new cards are dealt on turns 0, 2, 4 and so on; on the odd turns the
// players pick from the swapped pools. With a full city every turn deals.
bool GameEngine::IsDraftingTurn() const { return cityFull || turnsTaken % 2 == 0; }

void GameEngine::ClearPendingInputs() {
  auto clear = [](Player* player) {
    NetworkPlayer* networkPlayer = player ? player->GetNetworkPlayer() : nullptr;
    if (networkPlayer) networkPlayer->ClearPendingData();
  };
  clear(GetLocalPlayer());
  if (isLocalFriendGame) clear(GetRemotePlayer());
}

// Handles a selection and starts the turn's chain only when every player is ready. Until then it
// returns at the first player who is not, asking a computer to pick if one sits there.
void GameEngine::HandlePlayerSelection() {
  CheckConnectivity();
  Player* local = GetLocalPlayer();
  if (local && local->IsSelectionReady()) {
    Player* other = GetOtherPlayer(local);
    StopTimer(isTimedGame() && other && !other->IsSelectionReady());
  }
  for (Player* player : orderedPlayers()) {
    if (player->IsSelectionReady()) continue;
    // A campaign level's scripted purchase for the computer's seat comes instead of its own pick.
    ComputerPlayer* ai = player->GetComponent<ComputerPlayer>();
    // The scripted purchase is tried only for net player 1 in a campaign level. If it returns
    // false, the computer picks for itself.
    if (ai && isPerceivedVsAIGame()) {
      bool scripted = campaignLevel && player == netPlayer1() && campaignLevel->BuyAICardForTurn(turnsTaken);
      if (!scripted) ai->SelectGoodCard(true, false);
    }
    AcceptInput();
    return;
  }

  // From here both picks are fixed. Input reopens only in the chain's last step, after the next
  // draft is ready.
  SuspendInput();
  StopTimer(false);
  PendingAction* chain = AnimationManager::GetNewRootAction();
  // Both devices draw the same order from the replayable generator.
  PlayerList shuffled = orderedPlayers();
  Shuffle(shuffled, true);
  // Held as Refs because the steps run later. The one drawn order serves the checks, the purchases
  // and the place abilities, so the same side goes first in all three.
  const std::vector<Ref<Player>> order(shuffled.begin(), shuffled.end());

  for (const Ref<Player>& side : order)
    AnimationManager::AddAction(
        [side](PendingAction* node) {
          if (side) side->CheckPurchaseAndWaste(node);
        },
        chain);
  // The first side's purchase and placement both end before the second side's purchase begins.
  for (const Ref<Player>& side : order) {
    AnimationManager::AddAction(
        [side](PendingAction* node) {
          if (side) side->PurchasePendingCard(node);
        },
        chain);
    AnimationManager::AddAction(
        [side](PendingAction* node) {
          if (side) side->PlacePendingCard(node);
        },
        chain);
  }
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::BEFORE_PLACE_ABILITIES); }, chain);
  // A pending card that could not be placed fires nothing.
  for (const Ref<Player>& side : order) {
    // Both cards are placed before any ability fires. For sides A and B the order is A's PLACE,
    // A's EACH_PLACE, then B's two.
    for (AbilityTrigger trigger : {AbilityTrigger::PLACE, AbilityTrigger::EACH_PLACE})
      AnimationManager::AddAction(
          [this, side, trigger](PendingAction* node) {
            // Read when the step runs, since whether the card is placed is not known while the
            // chain is being built.
            Card* card = side ? side->pendingCard.Get() : nullptr;
            if (card && card->placed()) TriggerAllCardAbilities(node, trigger, card, nullptr);
          },
          chain);
  }
  AnimationManager::AddAction(
      [this](PendingAction* node) {
        ClearCardFocus(node);
        // Every step below sees the new count. After turn 0 it is 1, so nothing is discarded, the
        // pools swap and no cards are dealt; after turn 1 it is 2, so the drawn cards are
        // discarded, the pools swap and new ones are dealt.
        ++turnsTaken;
        RefreshUI();
      },
      chain);
  AnimationManager::AddAction(
      [this](PendingAction* node) {
        if (!cityFull && turnsTaken % 2 != 0) return;
        for (Player* player : orderedPlayers())
          if (player->currentDrawPool) player->currentDrawPool->DiscardDrawnCards(node, cityFull);
      },
      chain);
  AnimationManager::AddAction(
      [this](PendingAction* node) {
        // With a full city each player keeps the same pool.
        if (!cityFull) SwapDrawPools(node, true);
      },
      chain);
  AnimationManager::AddPauseStep(AnimationManager::REFRESH_UI_PAUSE, chain);
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::AFTER_SWAP); }, chain);
  AnimationManager::AddAction(
      [this](PendingAction*) {
        for (Player* player : orderedPlayers())
          if (player->currentDrawPool) player->currentDrawPool->RefreshUI();
      },
      chain);
  AnimationManager::AddAction(
      [this](PendingAction* node) {
        // BUILD ends when network player 0's district is exactly full.
        Player* first = netPlayer0();
        bool full =
            first && first->district && static_cast<int>(first->district->GetCards().size()) == maxCardsPerDistrict;
        // The conquests take over this node, so the refill and the reopening of input below are
        // skipped.
        if (full) {
          HandleConquests(node);
          return;
        }
        RefillDrawPool(node);
        // Added after RefillDrawPool's steps so that it runs behind them. Old selections and held
        // inputs must be cleared before AcceptInput, or the last turn's pick could count for this
        // one; the computer is asked last, so its new pick is not wiped.
        AnimationManager::AddAction(
            [this](PendingAction*) {
              StartTimer();
              for (Player* player : orderedPlayers()) player->ResetSelection();
              ClearPendingInputs();
              AcceptInput();
              MatchTutorial::Fire(TutorialTrigger::READY_TO_DRAFT);
              AskComputerToDraft();
            },
            node);
      },
      chain);
}

// Runs before every draft. Only the dealing depends on IsDraftingTurn; the abilities, discounts
// and metrics also apply to pools that were just swapped.
void GameEngine::RefillDrawPool(PendingAction* invoker) {
  AnimationManager::AddAction(
      [this](PendingAction* node) { TriggerAllCardAbilities(node, AbilityTrigger::PRE_DRAFT, nullptr, nullptr); },
      invoker);
  AnimationManager::AddAction([](PendingAction* node) { ClearCardFocus(node); }, invoker);
  AnimationManager::AddAction(
      [this](PendingAction* node) {
        if (IsDraftingTurn()) {
          // The first-draft and campaign setups must come before the deal steps are queued, so
          // that they are in place when DrawCards runs.
          if (turnsTaken == 0 && MatchProfile::instance) MatchProfile::instance->SetupFirstDraft();
          if (campaignLevel) campaignLevel->SetupDraftForTurn(turnsTaken);
          PendingAction* deal = AnimationManager::AddAction(nullptr, node, true);
          for (Player* player : orderedPlayers()) {
            Ref<DrawPool> pool = player->currentDrawPool;
            AnimationManager::AddAction(
                [pool](PendingAction* child) {
                  if (pool) pool->DrawCards(child);
                },
                deal);
          }
        }
        RefreshUI();  // before the cards are dealt
      },
      invoker);
  // Discounts are worked out after the deal, so they cover the new cards, and before the
  // POST_DRAFT abilities.
  for (Player* player : orderedPlayers()) {
    Ref<Player> side(player);
    AnimationManager::AddAction(
        [side](PendingAction* node) {
          if (side) side->DiscountCosts(node);
        },
        invoker);
  }
  AnimationManager::AddAction(
      [this](PendingAction* node) { TriggerAllCardAbilities(node, AbilityTrigger::POST_DRAFT, nullptr, nullptr); },
      invoker);
  // Logged after the discounts and the POST_DRAFT abilities, so the recorded cost is the one the
  // player is offered.
  AnimationManager::AddAction(
      [this](PendingAction* node) {
        for (Player* player : orderedPlayers())
          if (player->currentDrawPool)
            for (Card* card : player->currentDrawPool->GetCards())
              MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CardInDraftCost,
                                   card->GetDiscountedCost(), card);
        ClearCardFocus(node);
      },
      invoker);
}

}  // namespace korvath
