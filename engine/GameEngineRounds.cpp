// Rounds and phases: the start of a round, its rules record and the phase banner.
#include <functional>
#include <string>

#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager2.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "opponents/EmoticonManager.h"
#include "presentation/FloatingText.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {

using Flag = TutorialFlag;


void ClearCardFocus(PendingAction2* invoker) {
  if (FocusManager::instance) FocusManager::instance->ClearCardFocus(invoker);
}

// Adds a step whose children, one per player, run side by side.
void ForEachPlayerSideBySide(PendingAction2* invoker, std::function<void(Player&, PendingAction2*)> step) {
  AnimationManager2::AddAction(
      [step](PendingAction2* node) {
        for (Player* player : GameEngine::instance->orderedPlayers()) {
          Ref<Player> side(player);
          AnimationManager2::AddAction(
              [side, step](PendingAction2* child) {
                if (side) step(*side, child);
              },
              node);
        }
      },
      invoker, true);
}

// The round's income flies from the income widget to the gold, which grows when it lands.
void PayIncome(Player& player, PendingAction2* invoker) {
  int income = player.resourcePool ? player.resourcePool->GetIncome() : 0;
  if (income != 0 && player.gold) {
    Stat* incomeStat = player.resourcePool->GetIncomeStat();
    Vec2 start = incomeStat ? incomeStat->gameObject().position() : player.resourcePool->gameObject().position();
    FloatingText::Show(start, "Income!", ColorEnum::Gold);
    Stat* icon = Stat::AddStat(nullptr, income, "GOLD", std::nullopt, "", StatSize::SIZE_FLYING);
    FlyingIconManager::FlyIcon(invoker, icon, start, player.gold->gameObject().position(), 0,
                               AnimationManager2::MOVE_DURATION(), nullptr);
    Ref<Player> side(&player);
    AnimationManager2::AddAction(
        [side, income](PendingAction2* node) {
          if (!side) return;
          side->gold->Add(node, income);
          if (side->currentDrawPool) side->currentDrawPool->RefreshUI();
        },
        invoker);
  }
  MatchMetrics::Game(player.userID(), MatchMetrics::GAME_EVENT_GoldFromIncome, income);
}

}  // namespace

void GameEngine::StartRound(PendingAction2* invoker, bool initialStart, bool noPause) {
  _roundStartTime = UnixTimestamp(true);
  _cityDrawsMade = false;
  SuspendInput();
  // Read now, so that a flag changed later does not alter this chain.
  const bool hideWar = MatchTutorial::Flag(Flag::HIDE_WAR);
  const bool endAfterRestoration = MatchTutorial::Flag(Flag::END_AFTER_RESTORATION);
  const bool endAfterRefill = MatchTutorial::Flag(Flag::END_AFTER_REFILL_DISTRICT);

  AnimationManager2::AddAction(
      [this](PendingAction2*) {
        if (turnsTaken >= totalTurns) cityFull = true;
      },
      invoker);
  AnimationManager2::AddAction([this, initialStart](PendingAction2*) { SetupRound(initialStart); }, invoker);

  if (initialStart) {
    if (!noPause) {
      AnimationManager2::AddPauseStep(AnimationManager2::PHASE_PAUSE_DELAY, invoker);
      AnimationManager2::AddAction([this](PendingAction2*) { ShowOrHideDrawAreaMask(false, false); }, invoker);
      ForEachPlayerSideBySide(invoker,
                              [](Player& player, PendingAction2* node) { player.AnimateFaceLargeToSmall(node); });
      AnimationManager2::AddPauseStep(AnimationManager2::PHASE_PAUSE_DELAY, invoker);
    }
    AnimationManager2::AddAction([this](PendingAction2* node) { SetStatusMessage(node, "Round 1"); }, invoker);
    AnimationManager2::AddAction([this](PendingAction2* node) { ChangePhase(node, PhaseDisplay::BUILD); }, invoker);
    AnimationManager2::AddAction([this](PendingAction2* node) { RefillDrawPool(node); }, invoker);
  } else {
    AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::PRE_RESTORATION); }, invoker);
    if (!hideWar)
      AnimationManager2::AddAction(
          [this](PendingAction2* node) {
            SetStatusMessage(node, "Other knocked out cards are restored with 1 less .d .");
          },
          invoker);
    ForEachPlayerSideBySide(invoker, [](Player& player, PendingAction2* node) { player.UndiscardAllCards(node); });
    AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::POST_RESTORATION); }, invoker);
    if (endAfterRestoration) return;  // the tutorial script goes on; input stays suspended
    AnimationManager2::AddAction([this](PendingAction2* node) { SetStatusMessage(node, "Temporary effects end"); },
                                 invoker);
    ForEachPlayerSideBySide(invoker, [](Player& player, PendingAction2* node) { player.RestoreAllCards(node); });
    AnimationManager2::AddAction(
        [this](PendingAction2* node) {
          afterEndPhase = true;
          RefreshCardAbilityVisibility();
          AnimationManager2::AddPause(AnimationManager2::PHASE_PAUSE_DELAY(), node);
        },
        invoker);
    ForEachPlayerSideBySide(invoker,
                            [](Player& player, PendingAction2* node) { player.DiscardDistrictAndShowCity(node); });
    // Both sides draw here, in one order on every device, whichever side's animations end first;
    // then each side's cards move in as its own step, side by side.
    AnimationManager2::AddAction(
        [this](PendingAction2* node) {
          for (Player* player : orderedPlayers())
            player->DrawFromCity(AnimationManager2::AddAction([](PendingAction2*) {}, node));
        },
        invoker, true);
    ForEachPlayerSideBySide(invoker, [](Player& player, PendingAction2* node) { player.HideCityAfterDraw(node); });
    if (endAfterRefill) return;
    AnimationManager2::AddAction(
        [this](PendingAction2* node) {
          for (Card* card : GetAllDistrictCards(true)) {
            Ref<Card> placed(card);
            AnimationManager2::AddAction(
                [this, placed](PendingAction2* step) {
                  if (placed) TriggerAllCardAbilities(step, AbilityTrigger::EACH_PLACE, placed.Get(), nullptr);
                },
                node);
          }
        },
        invoker);
    AnimationManager2::AddAction([](PendingAction2* node) { ClearCardFocus(node); }, invoker);
    ForEachPlayerSideBySide(invoker, PayIncome);
    AnimationManager2::AddAction(
        [this](PendingAction2* node) {
          afterEndPhase = false;
          ChangePhase(node, PhaseDisplay::BUILD);
        },
        invoker);
    AnimationManager2::AddAction([this](PendingAction2* node) { RefillDrawPool(node); }, invoker);
    AnimationManager2::AddAction(
        [this](PendingAction2*) {
          for (Player* player : orderedPlayers()) player->ResetSelection();
        },
        invoker);
  }

  AnimationManager2::AddAction(
      [this](PendingAction2*) {
        for (Player* player : orderedPlayers())
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_InitialGold,
                               player->gold ? player->gold->amount() : 0);
        ClearPendingInputs();
        state = StateEnum::STATE_PLACING;
        StartTimer();
        AcceptInput();
        RefreshUI();
        MatchTutorial::Fire(TutorialTrigger::READY_TO_DRAFT);
        if (cityFull) MatchTutorial::Fire(TutorialTrigger::READY_TO_FINAL_DRAFT);
        AskComputerToDraft();
        if (currentRound == 0) EmoticonManager::AskComputer(AIEmoteProfile::START_GAME);
      },
      invoker);
}

void GameEngine::MakeCityDraws(bool finalRound) {
  if (_cityDrawsMade) return;
  _cityDrawsMade = true;
  for (Player* player : orderedPlayers()) {
    if (!finalRound) {
      player->cityDraw = player->ChooseCityCards();
      continue;
    }
    // The pile's order is drawn now and applied when the side's pile is made.
    std::vector<int>& order = player->cityDeckOrder;
    order.resize(player->cityDiscards.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    Shuffle(order, true);
  }
}

void GameEngine::SetupRound(bool initialStart) {
  stats.ClearAbilityActivatedTracking();
  currentRound = initialStart ? 0 : currentRound + 1;
  round = Round();
  round.Setup(turnsTaken >= maxCardsPerDistrict && cityFull ? RoundType::LAST_ROUND : RoundType::NONE);
}

void GameEngine::ChangePhase(PendingAction2* invoker, int phase) {
  if (phaseDisplay) phaseDisplay->ShowPhase(invoker, phase);
  RefreshCardAbilityVisibility();
}

void GameEngine::HandleNewTurn() { EndTurn(AnimationManager2::GetNewRootAction()); }

}  // namespace korvath
