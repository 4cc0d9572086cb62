// The close of a round's drafting: CONQUER (the chests) and WAR (the sacrifices and the damage).
#include <numeric>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager2.h"
#include "engine/Conquest.h"
#include "engine/GameEngine.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AIPlayer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/ConquestChest.h"
#include "presentation/ConquestChests.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/PhaseDisplay.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// What the player's district still holds up in a war: the durability of its standing cards.
int StandingDurability(const Player& player) {
  int total = 0;
  if (player.district)
    for (Card* card : player.district->GetCards())
      if (!card->discardedPreResolution && card->GetCurrentDurability(false) >= 1)
        total += card->GetCurrentDurability(false);
  return total;
}


void ClearCardFocus(PendingAction2* invoker) {
  if (FocusManager::instance) FocusManager::instance->ClearCardFocus(invoker);
}

void QueueClearCardFocus(PendingAction2* invoker) {
  AnimationManager2::AddAction([](PendingAction2* step) { ClearCardFocus(step); }, invoker);
}

void QueueTrigger(PendingAction2* invoker, AbilityTrigger trigger) {
  AnimationManager2::AddAction(
      [trigger](PendingAction2* step) {
        if (GameEngine::instance) GameEngine::instance->TriggerAllCardAbilities(step, trigger, nullptr, nullptr);
      },
      invoker);
}

std::vector<Card*> DistrictCards(const Player* player) {
  return player && player->district ? player->district->GetCards() : std::vector<Card*>{};
}

std::vector<int> Amounts(const std::vector<Ref<Stat>>& stats) {
  std::vector<int> amounts;
  for (const Ref<Stat>& stat : stats) amounts.push_back(stat ? stat->amount() : 0);
  return amounts;
}

Vec2 PositionOf(const Ref<Stat>& stat) { return stat ? stat->gameObject().position() : Vec2{}; }

// The held-back inputs of the local player, and in pass and play the other player's too.
void DropHeldInputs(const GameEngine& engine) {
  auto drop = [](const Player* player) {
    if (NetworkPlayer* networkPlayer = player ? player->GetNetworkPlayer() : nullptr) networkPlayer->ClearPendingData();
  };
  drop(engine.GetLocalPlayer());
  if (MainMenuManager::instance && MainMenuManager::instance->isLocalFriendGame) drop(engine.GetRemotePlayer());
}

// Decides every chest at once from the attacker lists, then shows the awards one by one.
void AwardChests(GameEngine& engine, const Ref<ConquestChests>& panel, const std::vector<Ref<ConquestChest>>& chests,
                 PendingAction2* step) {
  Player* zero = engine.netPlayer0();
  Player* one = engine.netPlayer1();
  if (!zero || !one) return;
  std::vector<ConquestAward> awards =
      Conquest::DecideAwards(Amounts(zero->conquestAttackers), Amounts(one->conquestAttackers),
                             static_cast<int>(chests.size()), engine.round, engine.numConquestChests,
                             engine.conquestVPMultiplier);
  // The spent attackers leave the lists now; the display follows award by award.
  const std::vector<Ref<Stat>> attackers0 = zero->conquestAttackers;
  const std::vector<Ref<Stat>> attackers1 = one->conquestAttackers;
  for (const ConquestAward& award : awards) {
    if (award.spent0 >= 0) zero->conquestAttackers.resize(award.spent0);
    if (award.spent1 >= 0) one->conquestAttackers.resize(award.spent1);
  }
  Ref<GameEngine> self(&engine);
  const Ref<Player> winners[] = {zero, one};
  for (const ConquestAward& award : awards) {
    const Ref<Stat> spent[] = {award.spent0 >= 0 ? attackers0[award.spent0] : Ref<Stat>(),
                               award.spent1 >= 0 ? attackers1[award.spent1] : Ref<Stat>()};
    Ref<ConquestChest> chest = chests[award.chest];
    // The versus marker goes to the spent attacker (net player 0's on a tie).
    Ref<Stat> marked = spent[0] ? spent[0] : spent[1];
    AnimationManager2::AddAction(
        [panel, marked](PendingAction2* node) {
          if (panel && marked) panel->AnimateVsTo(node, marked->gameObject().position());
        },
        step);
    AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::PRE_CONQUEST_ANIMATION); }, step);
    PendingAction2* both = AnimationManager2::AddAction(nullptr, step, true);
    bool playSound = true;  // only the first award of a tie sounds
    for (int side : {0, 1}) {
      if (!award.tie && award.winner != side) continue;
      Ref<Player> winner = winners[side];
      Ref<Stat> attacker = spent[side];
      AnimationManager2::AddAction(
          [self, winner, attacker, chest, playSound, award](PendingAction2* node) {
            self->AnimateConquest(node, winner.Get(), attacker.Get(), chest.Get(), playSound, award.vp, award.gold,
                                  !award.tie);
          },
          both);
      playSound = false;
    }
  }
}

}  // namespace

// ---- CONQUER ----

void GameEngine::HandleConquests(PendingAction2* invoker) {
  SuspendInput();
  auto chests = std::make_shared<std::vector<Ref<ConquestChest>>>();
  Ref<GameEngine> self(this);
  ConquestChests* panel = conquestChests ? conquestChests->GetComponent<ConquestChests>() : nullptr;
  Ref<ConquestChests> panelRef(panel);

  AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::PRE_CONQUESTS); }, invoker);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        self->HideDrawPool();
        self->ShowOrHideDrawAreaMask(true, false);
        self->ChangePhase(step, PhaseDisplay::CONQUER);
      },
      invoker);
  AnimationManager2::AddAction(
      [self, panelRef, chests](PendingAction2* step) {
        ConquestChests* shown = panelRef.Get();
        if (!shown) return;
        shown->gameObject().SetActive(true);
        shown->Reset();
        if (AlphaGroup* group = shown->GetComponent<AlphaGroup>()) {
          group->alpha = 0;
          AnimationManager2::AddTween(Tweens::Fade(group, 1, AnimationManager2::FADE_DURATION()), step);
        }
        if (!shown->chestsParent) return;
        int index = 0;
        for (SceneObject* child : shown->chestsParent->Children()) {
          ConquestChest* chest = child->GetComponent<ConquestChest>();
          if (!chest) continue;
          if (index++ < self->numConquestChests) {
            chest->HandleStartConquest();
            chests->emplace_back(chest);
          } else {
            chest->Hide();
          }
        }
      },
      invoker);
  AnimationManager2::AddAction(
      [self, panelRef](PendingAction2* step) {
        for (Player* player : {self->netPlayer0(), self->netPlayer1()}) {
          if (!player) continue;
          SceneObject* row = nullptr;
          if (panelRef)
            row = self->GetPlayerLocation(player) == 0 ? panelRef->player0Attackers.Get()
                                                       : panelRef->player1Attackers.Get();
          Ref<Player> side(player);
          Ref<SceneObject> rowRef(row);
          AnimationManager2::AddAction(
              [side, rowRef](PendingAction2* node) {
                if (side) side->StartConquests(node, rowRef.Get());
              },
              step);
        }
      },
      invoker, true);
  AnimationManager2::AddPauseStep(AnimationManager2::PHASE_PAUSE_DELAY, invoker, 0.5f);

  AnimationManager2::AddAction(
      [self, panelRef, chests](PendingAction2* step) { AwardChests(*self, panelRef, *chests, step); }, invoker);
  AnimationManager2::AddPauseStep(AnimationManager2::PHASE_PAUSE_DELAY, invoker);

  AnimationManager2::AddAction(
      [self, panelRef](PendingAction2* step) {
        for (Player* player : self->orderedPlayers()) player->StopConquests();
        ConquestChests* shown = panelRef.Get();
        if (!shown) return;
        Ref<SceneObject> panelObject(&shown->gameObject());
        AlphaGroup* group = shown->GetComponent<AlphaGroup>();
        if (!group) {
          panelObject->SetActive(false);
          return;
        }
        TweenPtr fade = Tweens::Fade(group, 0, AnimationManager2::FADE_DURATION());
        fade->OnComplete([panelObject] {
          if (panelObject) panelObject->SetActive(false);
        });
        AnimationManager2::AddTween(fade, step);
      },
      invoker);
  AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::POST_CONQUESTS); }, invoker);
  AnimationManager2::AddPauseStep(AnimationManager2::PHASE_PAUSE_DELAY, invoker, 0.5f);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        if (MatchTutorial::Flag(TutorialFlag::END_AFTER_CONQUESTS)) return;  // the tutorial goes on
        if (MatchTutorial::Flag(TutorialFlag::HIDE_WAR))
          self->EndTurn(step);
        else
          self->StartCombat(step);
      },
      invoker);
}

void GameEngine::AnimateConquest(PendingAction2* invoker, Player* player, Stat* attackStat, ConquestChest* chest,
                                 bool playSound, int vp, int gold, bool oneWinner) {
  Ref<GameEngine> self(this);
  Ref<Player> receiver(player);
  Ref<Stat> attacker(attackStat);
  Ref<ConquestChest> chestRef(chest);
  AnimationManager2::AddAction(
      [attacker, chestRef](PendingAction2* step) {
        if (!attacker) return;
        attacker->Pop(step);
        Vec2 to = chestRef ? chestRef->gameObject().position() : attacker->gameObject().position();
        FlyingIconManager::FlyIcon(step, attacker.Get(), attacker->gameObject().position(), to, 0,
                                   AnimationManager2::MOVE_DURATION(), nullptr);
      },
      invoker);
  AnimationManager2::AddAction(
      [self, receiver, chestRef, playSound, vp, gold, oneWinner](PendingAction2* step) {
        if (playSound && AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipDamageBigger);
        Vec2 from = chestRef ? chestRef->gameObject().position() : Vec2{};
        if (chestRef) chestRef->HandleEndConquest();
        if (!receiver) return;
        PendingAction2* parts = AnimationManager2::AddAction(nullptr, step, true);
        if (gold > 0) {
          MatchMetrics::Game(receiver->userID(), MatchMetrics::GAME_EVENT_GoldFromConquest, gold);
          AnimationManager2::AddAction(
              [receiver, from, gold](PendingAction2* node) {
                Stat* icon = Stat::AddStat(nullptr, gold, "GOLD", std::nullopt, "", StatSize::SIZE_FLYING);
                FlyingIconManager::FlyIcon(node, icon, from, PositionOf(receiver->gold),
                                           AnimationManager2::OVERLAP_DELAY(), AnimationManager2::MOVE_DURATION(),
                                           nullptr);
                AnimationManager2::AddAction(
                    [receiver, gold](PendingAction2* landed) {
                      if (receiver && receiver->gold) receiver->gold->Add(landed, gold);
                    },
                    node);
              },
              parts);
        }
        if (vp > 0) {
          MatchMetrics::Game(receiver->userID(), MatchMetrics::GAME_EVENT_VPFromConquest, vp);
          AnimationManager2::AddAction(
              [self, receiver, from, vp](PendingAction2* node) {
                self->stats.AddStat(GameStats::STAT_CONQUEST_VP, receiver.Get(), vp);
                Stat* icon = Stat::AddStat(nullptr, vp, "VP", std::nullopt, "", StatSize::SIZE_SCORING_VP);
                FlyingIconManager::FlyIcon(node, icon, from, PositionOf(receiver->vp), 0,
                                           AnimationManager2::MOVE_DURATION(), nullptr);
                AnimationManager2::AddAction(
                    [receiver, vp](PendingAction2* landed) {
                      if (receiver && receiver->vp) receiver->vp->Add(landed, vp);
                    },
                    node);
              },
              parts);
        }
        if (!oneWinner) return;
        AnimationManager2::AddAction(
            [self, receiver](PendingAction2* node) {
              self->TriggerAllCardAbilities(node, AbilityTrigger::CONQUER, nullptr, receiver.Get());
            },
            step);
        QueueClearCardFocus(step);
      },
      invoker);
}

// ---- WAR ----

void GameEngine::StartCombat(PendingAction2* invoker) {
  if (state == StateEnum::STATE_COMBAT) return;
  DropHeldInputs(*this);
  state = StateEnum::STATE_COMBAT;
  SuspendInput();

  Ref<GameEngine> self(this);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        self->afterPreCombat = false;
        self->ChangePhase(step, PhaseDisplay::WAR);
      },
      invoker);
  AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::PRE_COMBAT); }, invoker);
  QueueTrigger(invoker, AbilityTrigger::PRE_COMBAT);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        ClearCardFocus(step);
        self->afterPreCombat = true;
        self->RefreshCardAbilityVisibility();
      },
      invoker);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        self->HideDrawPool();
        Player* zero = self->netPlayer0();
        Player* one = self->netPlayer1();
        for (auto [player, opponent] : {std::pair{zero, one}, std::pair{one, zero}}) {
          if (!player) continue;
          Ref<Player> side(player);
          std::vector<Ref<Card>> opposing;
          for (Card* card : DistrictCards(opponent)) opposing.emplace_back(card);
          AnimationManager2::AddAction(
              [side, opposing](PendingAction2* node) {
                if (!side) return;
                std::vector<Card*> cards;
                for (const Ref<Card>& card : opposing)
                  if (card) cards.push_back(card.Get());
                side->StartCombat(node, cards);
              },
              step);
        }
      },
      invoker, true);
  AnimationManager2::AddAction([](PendingAction2*) { MatchTutorial::Fire(TutorialTrigger::PRE_SACRIFICE); }, invoker);
  QueueTrigger(invoker, AbilityTrigger::PRE_SACRIFICE);
  QueueClearCardFocus(invoker);
  AnimationManager2::AddAction(
      [self](PendingAction2*) {
        for (Player* player : self->orderedPlayers()) {
          int received = std::accumulate(player->damageValues.begin(), player->damageValues.end(), 0);
          self->stats.AddStat(GameStats::STAT_DAMAGE, self->GetOtherPlayer(player), received);
          Player* other = self->GetOtherPlayer(player);
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CombatTotalDamageReceived, received);
          if (other) MatchMetrics::Game(other->userID(), MatchMetrics::GAME_EVENT_CombatTotalDamageSent, received);
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CombatInitialTotalDurability,
                               StandingDurability(*player));
        }
      },
      invoker);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        bool allDone = true;
        for (Player* player : self->orderedPlayers()) allDone = allDone && player->DoneWithCombat();
        self->SetStatusMessage(step, allDone ? "No Attacks!" : "Assign Damage!");
      },
      invoker);
  AnimationManager2::AddAction(
      [self](PendingAction2*) {
        bool randomDelay = MainMenuManager::instance && MainMenuManager::instance->isFakeMPGame;
        for (Player* player : self->orderedPlayers())
          if (AIPlayer* ai = player->GetComponent<AIPlayer>(); ai && !player->DoneWithCombat())
            ai->StartSacrificeCalculations(randomDelay);
        bool allDone = true;
        for (Player* player : self->orderedPlayers()) allDone = allDone && player->DoneWithCombat();
        if (allDone) {
          self->HandlePlayerCombatDone();
          return;
        }
        Player* local = self->GetPlayerByLocation(0);
        if (!local || local->DoneWithCombat())
          self->StopTimer(true);
        else
          self->StartTimer();
        self->AcceptInput();
      },
      invoker);
}

void GameEngine::HandlePlayerCombatDone() {
  CheckConnectivity();
  if (state != StateEnum::STATE_COMBAT) return;
  SuspendInput();
  if (Player* local = GetPlayerByLocation(0); local && local->DoneWithCombat()) {
    Player* other = GetOtherPlayer(local);
    bool timed = MainMenuManager::instance && MainMenuManager::instance->isTimedGame();
    StopTimer(timed && other && !other->DoneWithCombat());
  }
  for (Player* player : orderedPlayers()) {
    if (!player->DoneWithCombat()) {
      AcceptInput();
      return;
    }
  }
  StopTimer(false);
  StopCombat();
}

void GameEngine::StopCombat() {
  if (state != StateEnum::STATE_COMBAT) return;
  DropHeldInputs(*this);
  state = StateEnum::STATE_PLACING;
  SuspendInput();
  MatchTutorial::Fire(TutorialTrigger::POST_SACRIFICE);

  PendingAction2* root = AnimationManager2::GetNewRootAction();
  Ref<GameEngine> self(this);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        for (Player* player : self->orderedPlayers()) {
          for (Card* card : DistrictCards(player)) {
            card->pendingDamage = 0;
            card->pendingDamageInstances = 0;
            if (card->durStat) card->durStat->noPop = true;
            card->RefreshUI(step);
            if (CardEffects* effects = card->GetComponent<CardEffects>()) effects->StopGlow(true);
          }
        }
      },
      root);
  // The order in which the damage is dealt is drawn now, alike on both devices.
  PlayerList dealingOrder = orderedPlayers();
  Shuffle(dealingOrder, true);
  for (Player* player : dealingOrder) {
    Ref<Player> side(player);
    AnimationManager2::AddAction(
        [side](PendingAction2* step) {
          if (side) side->StopCombat(step);
        },
        root);
  }
  AnimationManager2::AddPauseStep(AnimationManager2::PHASE_PAUSE_DELAY, root);
  AnimationManager2::AddAction(
      [self](PendingAction2*) {
        for (Player* player : self->orderedPlayers())
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CombatFinalTotalDurability,
                               StandingDurability(*player));
        self->ShowDrawPool();
        self->RefreshUI();
      },
      root);
  AnimationManager2::AddAction([self](PendingAction2*) { self->RefreshUI(); }, root);
  QueueTrigger(root, AbilityTrigger::POST_COMBAT);
  QueueClearCardFocus(root);
  AnimationManager2::AddAction(
      [self](PendingAction2* step) {
        self->RefreshUI();
        self->EndTurn(step);
      },
      root);
}

}  // namespace korvath
