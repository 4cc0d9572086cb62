// The close of a round's drafting: CONQUER (the chests) and WAR (the sacrifices and the damage).
#include <numeric>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/Conquest.h"
#include "engine/GameEngine.h"
#include "engine/MatchComputers.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/ConquestChest.h"
#include "presentation/ConquestChests.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {

// What the player's district still holds up in a war: the durability of its standing cards.
int StandingDurability(const Player& player) {
  // A player without a district counts as 0. Cards already marked discarded, or with a durability
  // below 1, are left out, so a card below zero never lowers the sum: durabilities of 3, 0, -2 and
  // 4 give 7.
  int total = 0;
  if (player.district)
    for (Card* card : player.district->GetCards())
      if (!card->discardedPreResolution && card->GetCurrentDurability(false) >= 1)
        total += card->GetCurrentDurability(false);
  return total;
}


// Acts at once, so it is meant to be called from inside a running step.
void ClearCardFocus(PendingAction* invoker) {
  if (FocusManager::instance) FocusManager::instance->ClearCardFocus(invoker);
}

// Puts the same clearing into a step of its own, behind the steps already added to the invoker.
void QueueClearCardFocus(PendingAction* invoker) {
  AnimationManager::AddAction([](PendingAction* step) { ClearCardFocus(step); }, invoker);
}

// The engine is looked up when the step runs, not when it is queued, and the trigger is captured
// by value because the caller has returned by then. Neither a card nor a player is passed along.
void QueueTrigger(PendingAction* invoker, AbilityTrigger trigger) {
  AnimationManager::AddAction(
      [trigger](PendingAction* step) {
        if (GameEngine::instance) GameEngine::instance->TriggerAllCardAbilities(step, trigger, nullptr, nullptr);
      },
      invoker);
}

// A null player or a missing district gives an empty list, so callers can loop without checks. The
// pointers are raw: code that keeps them for a later step must wrap them in Ref first, as
// StartCombat does.
std::vector<Card*> DistrictCards(const Player* player) {
  return player && player->district ? player->district->GetCards() : std::vector<Card*>{};
}

// A null stat becomes 0 instead of being skipped, which keeps the positions equal: {3, null, 5}
// gives {3, 0, 5}. AwardChests needs this, because the spent indexes it gets back are used on the
// original attacker lists.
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
  if (GameEngine::isLocalFriendGame) drop(engine.GetRemotePlayer());
}

// Decides every chest at once from the attacker lists, then shows the awards one by one.
void AwardChests(GameEngine& engine, const Ref<ConquestChests>& panel, const std::vector<Ref<ConquestChest>>& chests,
                 PendingAction* step) {
  // If either player is missing nothing is awarded, but the steps that HandleConquests queued
  // after this one still run.
  Player* zero = engine.netPlayer0();
  Player* one = engine.netPlayer1();
  if (!zero || !one) return;
  std::vector<ConquestAward> awards =
      Conquest::DecideAwards(Amounts(zero->conquestAttackers), Amounts(one->conquestAttackers),
                             static_cast<int>(chests.size()), engine.round, engine.numConquestChests,
                             engine.conquestVPMultiplier);
  // The spent attackers leave the lists now; the display follows award by award.
  const std::vector<Ref<Stat>> attackers0 = zero->conquestAttackers;
  // These copies must be taken before the lists are cut below, since the display steps still look
  // up the spent attackers by their old indexes.
  const std::vector<Ref<Stat>> attackers1 = one->conquestAttackers;
  // A negative index means that side spent no attacker. Otherwise the list is cut to that length,
  // which drops the spent attacker and all behind it: with three attackers, index 2 keeps entries
  // 0 and 1, and a following index 1 keeps entry 0. The indexes must therefore fall from award to
  // award, as a larger one later would lengthen the list again with null entries.
  for (const ConquestAward& award : awards) {
    if (award.spent0 >= 0) zero->conquestAttackers.resize(award.spent0);
    if (award.spent1 >= 0) one->conquestAttackers.resize(award.spent1);
  }
  Ref<GameEngine> self(&engine);
  const Ref<Player> winners[] = {zero, one};
  for (const ConquestAward& award : awards) {
    const Ref<Stat> spent[] = {award.spent0 >= 0 ? attackers0[award.spent0] : Ref<Stat>(),
                               award.spent1 >= 0 ? attackers1[award.spent1] : Ref<Stat>()};
    // The award's chest number indexes the list of chests in play, whose size was handed to
    // DecideAwards above.
    Ref<ConquestChest> chest = chests[award.chest];
    // The versus marker goes to the spent attacker (net player 0's on a tie).
    Ref<Stat> marked = spent[0] ? spent[0] : spent[1];
    AnimationManager::AddAction(
        [panel, marked](PendingAction* node) {
          if (panel && marked) panel->AnimateVsTo(node, marked->gameObject().position());
        },
        step);
    AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_CONQUEST_ANIMATION); }, step);
    // An empty parent step for this award: it receives one AnimateConquest for a single winner and
    // two for a tie.
    PendingAction* both = AnimationManager::AddAction(nullptr, step, true);
    bool playSound = true;  // only the first award of a tie sounds
    // With winner 1 and no tie, side 0 is skipped and side 1 plays with sound. On a tie both sides
    // pass, side 0 with sound and side 1 without, and the last argument turns false so that no
    // CONQUER abilities fire.
    for (int side : {0, 1}) {
      if (!award.tie && award.winner != side) continue;
      Ref<Player> winner = winners[side];
      Ref<Stat> attacker = spent[side];
      AnimationManager::AddAction(
          [self, winner, attacker, chest, playSound, award](PendingAction* node) {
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

void GameEngine::HandleConquests(PendingAction* invoker) {
  // Input stays suspended through the whole phase; nothing queued in this function turns it back
  // on. The function itself only queues steps, and the last of them decides what follows the
  // conquests.
  SuspendInput();
  // Shared because one step fills the list and a later one reads it, both after this function has
  // returned.
  auto chests = std::make_shared<std::vector<Ref<ConquestChest>>>();
  Ref<GameEngine> self(this);
  // Without a panel the chest list stays empty and the display steps do nothing, yet the chain
  // still reaches its last step.
  ConquestChests* panel = conquestChests ? conquestChests->GetComponent<ConquestChests>() : nullptr;
  Ref<ConquestChests> panelRef(panel);

  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_CONQUESTS); }, invoker);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        self->HideDrawPool();
        self->ShowOrHideDrawAreaMask(true, false);
        self->ChangePhase(step, PhaseDisplay::CONQUER);
      },
      invoker);
  AnimationManager::AddAction(
      [self, panelRef, chests](PendingAction* step) {
        ConquestChests* shown = panelRef.Get();
        if (!shown) return;
        shown->gameObject().SetActive(true);
        shown->Reset();
        // Alpha is set to 0 first so that the fade runs from fully transparent, whatever value an
        // earlier conquest left.
        if (AlphaGroup* group = shown->GetComponent<AlphaGroup>()) {
          group->alpha = 0;
          AnimationManager::AddTween(Tweens::Fade(group, 1, AnimationManager::FADE_DURATION()), step);
        }
        if (!shown->chestsParent) return;
        // Counts just the children that carry a chest. With numConquestChests at 2 and three
        // chests, the first two start and enter the list in child order, and the third is hidden.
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
  AnimationManager::AddAction(
      [self, panelRef](PendingAction* step) {
        for (Player* player : {self->netPlayer0(), self->netPlayer1()}) {
          if (!player) continue;
          // The attacker row follows the player's location on this device, not the net player
          // number, so net player 1 may well use the row named player0Attackers.
          SceneObject* row = nullptr;
          if (panelRef)
            row = self->GetPlayerLocation(player) == 0 ? panelRef->player0Attackers.Get()
                                                       : panelRef->player1Attackers.Get();
          Ref<Player> side(player);
          Ref<SceneObject> rowRef(row);
          AnimationManager::AddAction(
              [side, rowRef](PendingAction* node) {
                if (side) side->StartConquests(node, rowRef.Get());
              },
              step);
        }
      },
      invoker, true);
  AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, invoker, 0.5f);

  // The list is read when this step runs, so it must stay behind the step that fills it.
  AnimationManager::AddAction(
      [self, panelRef, chests](PendingAction* step) { AwardChests(*self, panelRef, *chests, step); }, invoker);
  AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, invoker);

  AnimationManager::AddAction(
      [self, panelRef](PendingAction* step) {
        // Comes before the panel check, so the players leave their conquest state even when there
        // is no panel to hide.
        for (Player* player : self->orderedPlayers()) player->StopConquests();
        ConquestChests* shown = panelRef.Get();
        if (!shown) return;
        Ref<SceneObject> panelObject(&shown->gameObject());
        AlphaGroup* group = shown->GetComponent<AlphaGroup>();
        if (!group) {
          panelObject->SetActive(false);
          return;
        }
        TweenPtr fade = Tweens::Fade(group, 0, AnimationManager::FADE_DURATION());
        // The panel is switched off only after the fade ends; doing it earlier would cut the fade
        // short. The Ref guards against the object being gone by then.
        fade->OnComplete([panelObject] {
          if (panelObject) panelObject->SetActive(false);
        });
        AnimationManager::AddTween(fade, step);
      },
      invoker);
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::POST_CONQUESTS); }, invoker);
  AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, invoker, 0.5f);
  // END_AFTER_CONQUESTS is tested first and wins if both flags are set: this chain then queues
  // nothing more. With HIDE_WAR alone the turn ends without a war.
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        if (MatchTutorial::Flag(TutorialFlag::END_AFTER_CONQUESTS)) return;  // the tutorial goes on
        if (MatchTutorial::Flag(TutorialFlag::HIDE_WAR))
          self->EndTurn(step);
        else
          self->StartCombat(step);
      },
      invoker);
}

// Plays one winner's share of an award in two steps: the attacker flies to the chest, then the
// chest closes and pays out. On a tie it is called once for each side with the same chest.
void GameEngine::AnimateConquest(PendingAction* invoker, Player* player, Stat* attackStat, ConquestChest* chest,
                                 bool playSound, int vp, int gold, bool oneWinner) {
  Ref<GameEngine> self(this);
  Ref<Player> receiver(player);
  Ref<Stat> attacker(attackStat);
  Ref<ConquestChest> chestRef(chest);
  AnimationManager::AddAction(
      [attacker, chestRef](PendingAction* step) {
        // Without an attacker only the flight is left out; the payout step below still runs.
        if (!attacker) return;
        attacker->Pop(step);
        // If the chest is gone, the icon's target is its own starting point.
        Vec2 to = chestRef ? chestRef->gameObject().position() : attacker->gameObject().position();
        FlyingIconManager::FlyIcon(step, attacker.Get(), attacker->gameObject().position(), to, 0,
                                   AnimationManager::MOVE_DURATION(), nullptr);
      },
      invoker);
  AnimationManager::AddAction(
      [self, receiver, chestRef, playSound, vp, gold, oneWinner](PendingAction* step) {
        if (playSound && AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipDamageBigger);
        // The chest's position is read once here and copied into the payout steps, which may run
        // after the chest has ended.
        Vec2 from = chestRef ? chestRef->gameObject().position() : Vec2{};
        if (chestRef) chestRef->HandleEndConquest();
        if (!receiver) return;
        // Groups the gold and VP payouts, so that the CONQUER trigger, added to the step after
        // this group, follows both.
        PendingAction* parts = AnimationManager::AddAction(nullptr, step, true);
        if (gold > 0) {
          MatchMetrics::Game(receiver->userID(), MatchMetrics::GAME_EVENT_GoldFromConquest, gold);
          AnimationManager::AddAction(
              [receiver, from, gold](PendingAction* node) {
                Stat* icon = Stat::AddStat(nullptr, gold, "GOLD", std::nullopt, "", StatSize::SIZE_FLYING);
                FlyingIconManager::FlyIcon(node, icon, from, PositionOf(receiver->gold),
                                           AnimationManager::OVERLAP_DELAY(), AnimationManager::MOVE_DURATION(),
                                           nullptr);
                // The gold is added in a step behind the icon's flight, not when the icon is
                // created. The receiver is checked again because time has passed since then.
                AnimationManager::AddAction(
                    [receiver, gold](PendingAction* landed) {
                      if (receiver && receiver->gold) receiver->gold->Add(landed, gold);
                    },
                    node);
              },
              parts);
        }
        if (vp > 0) {
          MatchMetrics::Game(receiver->userID(), MatchMetrics::GAME_EVENT_VPFromConquest, vp);
          AnimationManager::AddAction(
              [self, receiver, from, vp](PendingAction* node) {
                // Unlike gold, conquest VP also goes into the match stats, besides the metrics
                // event and the player's own counter.
                self->stats.AddStat(GameStats::STAT_CONQUEST_VP, receiver.Get(), vp);
                Stat* icon = Stat::AddStat(nullptr, vp, "VP", std::nullopt, "", StatSize::SIZE_SCORING_VP);
                FlyingIconManager::FlyIcon(node, icon, from, PositionOf(receiver->vp), 0,
                                           AnimationManager::MOVE_DURATION(), nullptr);
                AnimationManager::AddAction(
                    [receiver, vp](PendingAction* landed) {
                      if (receiver && receiver->vp) receiver->vp->Add(landed, vp);
                    },
                    node);
              },
              parts);
        }
        // A tied chest pays both sides but counts as a conquest for neither, so no CONQUER
        // abilities fire.
        if (!oneWinner) return;
        AnimationManager::AddAction(
            [self, receiver](PendingAction* node) {
              self->TriggerAllCardAbilities(node, AbilityTrigger::CONQUER, nullptr, receiver.Get());
            },
            step);
        QueueClearCardFocus(step);
      },
      invoker);
}

// ---- WAR ----

void GameEngine::StartCombat(PendingAction* invoker) {
  // The state changes below, before any step runs, so a second call during the war returns here
  // and cannot queue the phase twice.
  if (state == StateEnum::STATE_COMBAT) return;
  // Clears input held from the phase before, so that it does not carry over into the sacrifices.
  DropHeldInputs(*this);
  state = StateEnum::STATE_COMBAT;
  SuspendInput();

  Ref<GameEngine> self(this);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        // Stays false while the PRE_COMBAT abilities run. The step behind them sets it to true and
        // then refreshes the ability visibility, in that order, so the refresh sees the new value.
        self->afterPreCombat = false;
        self->ChangePhase(step, PhaseDisplay::WAR);
      },
      invoker);
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_COMBAT); }, invoker);
  QueueTrigger(invoker, AbilityTrigger::PRE_COMBAT);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        ClearCardFocus(step);
        self->afterPreCombat = true;
        self->RefreshCardAbilityVisibility();
      },
      invoker);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        self->HideDrawPool();
        Player* zero = self->netPlayer0();
        Player* one = self->netPlayer1();
        // Each player is paired with the other one's cards. A missing player is skipped, while a
        // missing opponent just gives an empty list.
        for (auto [player, opponent] : {std::pair{zero, one}, std::pair{one, zero}}) {
          if (!player) continue;
          Ref<Player> side(player);
          std::vector<Ref<Card>> opposing;
          for (Card* card : DistrictCards(opponent)) opposing.emplace_back(card);
          AnimationManager::AddAction(
              [side, opposing](PendingAction* node) {
                if (!side) return;
                // The cards were held as Refs since the step was queued; turning them back into
                // pointers here drops those that have gone in the meantime.
                std::vector<Card*> cards;
                for (const Ref<Card>& card : opposing)
                  if (card) cards.push_back(card.Get());
                side->StartCombat(node, cards);
              },
              step);
        }
      },
      invoker, true);
  AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_SACRIFICE); }, invoker);
  QueueTrigger(invoker, AbilityTrigger::PRE_SACRIFICE);
  QueueClearCardFocus(invoker);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        // Reads the damage after the PRE_SACRIFICE step, so changes made by those abilities are
        // included.
        for (Player* player : self->orderedPlayers()) {
          int received = std::accumulate(player->damageValues.begin(), player->damageValues.end(), 0);
          // Damage one player receives is credited to the other as damage dealt: values of 2, 0
          // and 3 add 5 to the opponent's STAT_DAMAGE. These are the totals before any sacrifice.
          self->stats.AddStat(GameStats::STAT_DAMAGE, self->GetOtherPlayer(player), received);
          Player* other = self->GetOtherPlayer(player);
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CombatTotalDamageReceived, received);
          if (other) MatchMetrics::Game(other->userID(), MatchMetrics::GAME_EVENT_CombatTotalDamageSent, received);
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CombatInitialTotalDurability,
                               StandingDurability(*player));
        }
      },
      invoker);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        // Stays true only if every player is done before input opens, which means there is nothing
        // to assign.
        bool allDone = true;
        for (Player* player : self->orderedPlayers()) allDone = allDone && player->DoneWithCombat();
        self->SetStatusMessage(step, allDone ? "No Attacks!" : "Assign Damage!");
      },
      invoker);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        // Only a fake multiplayer game asks the computer for a random delay. Computers with
        // nothing left to decide are not started.
        bool randomDelay = isFakeMPGame;
        for (Player* player : self->orderedPlayers())
          if (ComputerPlayer* ai = player->GetComponent<ComputerPlayer>(); ai && !player->DoneWithCombat())
            ai->StartSacrificeCalculations(randomDelay);
        // Asked again instead of reusing the earlier answer, since the computers have been started
        // in between.
        bool allDone = true;
        for (Player* player : self->orderedPlayers()) allDone = allDone && player->DoneWithCombat();
        if (allDone) {
          // With everyone done no further input is needed, so the war is closed from here.
          self->HandlePlayerCombatDone();
          return;
        }
        // If the local player is done but the war is not, the other side is still deciding;
        // StopTimer gets true for that, as in HandlePlayerCombatDone.
        Player* local = self->GetPlayerByLocation(0);
        if (!local || local->DoneWithCombat())
          self->StopTimer(true);
        else
          self->StartTimer();
        self->AcceptInput();
      },
      invoker);
}

// Checks whether the war can close, and may be called while a player is still deciding. The state
// test comes before SuspendInput, so a call outside the war leaves the input as it was.
void GameEngine::HandlePlayerCombatDone() {
  CheckConnectivity();
  if (state != StateEnum::STATE_COMBAT) return;
  SuspendInput();
  if (Player* local = GetPlayerByLocation(0); local && local->DoneWithCombat()) {
    Player* other = GetOtherPlayer(local);
    StopTimer(isTimedGame() && other && !other->DoneWithCombat());
  }
  // One unfinished player is enough to hand the input back and wait. Past this loop the input
  // stays suspended and the damage is resolved.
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
  // Set before any step is queued, so that later calls fail the test above and the damage is dealt
  // just once.
  state = StateEnum::STATE_PLACING;
  SuspendInput();
  MatchTutorial::Fire(TutorialTrigger::POST_SACRIFICE);

  // StopCombat has no invoker to attach to, so it starts a chain of its own.
  PendingAction* root = AnimationManager::GetNewRootAction();
  Ref<GameEngine> self(this);
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        for (Player* player : self->orderedPlayers()) {
          for (Card* card : DistrictCards(player)) {
            // The damage previews are wiped before the real damage is dealt. noPop is set ahead of
            // RefreshUI so that it already holds for that refresh.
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
    AnimationManager::AddAction(
        [side](PendingAction* step) {
          if (side) side->StopCombat(step);
        },
        root);
  }
  AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, root);
  // The final durability is measured after both sides' damage but before the POST_COMBAT
  // abilities, so their effects are not in the figure. It pairs with the initial value recorded in
  // StartCombat.
  AnimationManager::AddAction(
      [self](PendingAction*) {
        for (Player* player : self->orderedPlayers())
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_CombatFinalTotalDurability,
                               StandingDurability(*player));
        self->ShowDrawPool();
        self->RefreshUI();
      },
      root);
  AnimationManager::AddAction([self](PendingAction*) { self->RefreshUI(); }, root);
  QueueTrigger(root, AbilityTrigger::POST_COMBAT);
  QueueClearCardFocus(root);
  // EndTurn comes last, once the POST_COMBAT abilities have run and the focus is cleared.
  AnimationManager::AddAction(
      [self](PendingAction* step) {
        self->RefreshUI();
        self->EndTurn(step);
      },
      root);
}

}  // namespace korvath
