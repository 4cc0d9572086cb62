// A side's draft choice, its purchase with gold and resources, the tax to the opponent, the
// placement, the discount display and the time-out pick.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/MatchComputers.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/FloatingText.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"

namespace korvath {
namespace {

// A pool card tapped by the local side: any tap, then the tap of that slot.
void FireDraftCardTapped(Direction direction) {
  MatchTutorial::Fire(TutorialTrigger::ANY_DRAFT_CARD_TAPPED);
  switch (direction) {
    case Direction::UP: MatchTutorial::Fire(TutorialTrigger::TOP_DRAFT_CARD_TAPPED); break;
    case Direction::RIGHT: MatchTutorial::Fire(TutorialTrigger::RIGHT_DRAFT_CARD_TAPPED); break;
    case Direction::DOWN: MatchTutorial::Fire(TutorialTrigger::BOTTOM_DRAFT_CARD_TAPPED); break;
    case Direction::LEFT: MatchTutorial::Fire(TutorialTrigger::LEFT_DRAFT_CARD_TAPPED); break;
    default: break;
  }
}

// Callers can pass the result of a widget lookup directly; a missing widget is replaced by the
// position of the card or pool that would hold it.
Vec2 PositionOf(const Stat* stat, const Component& fallback) {
  return stat ? stat->gameObject().position() : fallback.gameObject().position();
}

// How many entries equal to list[index] come before it: the index of its widget among equals.
int EqualEntriesBefore(const std::vector<std::string>& list, size_t index) {
  // For the list a, b, a and index 2 the result is 1, so the caller takes the second widget
  // showing a. Without this, equal resources would all use the first widget.
  int count = 0;
  for (size_t i = 0; i < index; ++i) count += list[i] == list[index];
  return count;
}

// A flying gold widget showing amount, from start to end over MOVE_DURATION, under the invoker.
void FlyGold(PendingAction* invoker, int amount, Vec2 start, Vec2 end, std::function<void()> onStart) {
  Stat* icon = Stat::AddStat(nullptr, amount, "GOLD", std::nullopt, "", StatSize::SIZE_FLYING);
  FlyingIconManager::FlyIcon(invoker, icon, start, end, 0, AnimationManager::MOVE_DURATION(), std::move(onStart));
}

}  // namespace

// Turns a direction into this turn's draft choice. The choice is set at once, abilities may then
// alter or cancel it, and a queued step confirms what is left. Every path ends by reopening the
// input, except the confirmed one, which hands over to HandlePlayerSelection.
void Player::HandlePlacementInput(Direction direction) {
  GameEngine& engine = *GameEngine::instance;
  if (pendingCardSelection != Direction::NONE) {  // one choice per turn
    engine.AcceptInput();
    return;
  }
  // Closed before anything is examined, so a second tap cannot start another choice while the
  // steps are still running.
  engine.SuspendInput();
  Card* card = currentDrawPool ? currentDrawPool->GetCardByDirection(direction) : nullptr;
  // A full district, an empty slot or an undraftable card refuses the tap and clears the
  // selection, leaving the player free to choose again.
  if (!district || district->IsFull() || !card || card->undraftable) {
    ResetSelection();
    engine.AcceptInput();
    return;
  }
  PendingAction* root = AnimationManager::GetNewRootAction();
  // Set before the abilities are triggered, because they work on this choice and the later step
  // tests whether it survived them.
  pendingCardSelection = direction;
  RefreshUI();
  if (engine.IsLocalPlayerOrLocalFriend(this)) FireDraftCardTapped(direction);
  // Abilities may change the choice here; some reset it.
  engine.TriggerAllCardAbilities(root, AbilityTrigger::SELECT_DRAFT_CARD, card, nullptr);
  AnimationManager::AddAction(
      [](PendingAction* node) {
        if (FocusManager::instance) FocusManager::instance->ClearCardFocus(node);
      },
      root);
  Ref<Player> self(this);
  Ref<Card> chosen(card);
  // Queued on the same root after the ability trigger, so the outcome of the abilities is known
  // when it runs.
  AnimationManager::AddAction(
      [self, chosen](PendingAction*) {
        if (!self) return;
        GameEngine& engine = *GameEngine::instance;
        // NONE here means that an ability cancelled the choice. Then selectionReady stays
        // untouched and the glow and the tutorial event are skipped.
        if (self->pendingCardSelection != Direction::NONE) {
          self->selectionReady = true;
          CardEffects* effects = chosen ? chosen->GetComponent<CardEffects>() : nullptr;
          if (engine.IsLocalPlayerOrLocalFriend(self.Get())) {
            if (effects) {
              effects->StopGlow(false);
              effects->GlowBurst(false);
              if (!GameEngine::isLocalFriendGame)
                effects->StartSelectedGlow();
            }
            MatchTutorial::Fire(TutorialTrigger::ANY_CARD_DRAFTED);
          }
        }
        self->RefreshUI();
        // Returning without AcceptInput keeps the input closed once the choice is final.
        if (self->IsSelectionReady()) {
          engine.HandlePlayerSelection();
          return;
        }
        engine.AcceptInput();
        // An ability took the choice back: a computer player chooses again, as a person would.
        ComputerPlayer* ai = self->GetComponent<ComputerPlayer>();
        if (ai && self->pendingCardSelection == Direction::NONE)
          ai->SelectGoodCard(true, GameEngine::isFakeMPGame);
      },
      root);
}

std::vector<std::string> Player::GetResourcesNeeded(const std::vector<std::string>& resources,
                                                    std::vector<std::string>* generatedResources) const {
  // Without a pool nothing is produced, so the full cost is returned and generatedResources is
  // left as it was. With one, the result holds what must still be paid for, and the optional list
  // receives what the pool covers.
  if (!resourcePool) return resources;
  return resourcePool->ModifyCardCost(resources, generatedResources);
}

std::vector<std::string> Player::GetResourcesNeeded(const std::vector<std::string>& resources) const {
  return GetResourcesNeeded(resources, nullptr);
}

int Player::CountResourcesNeeded(const std::vector<std::string>& resources) const {
  // Gives only the number and builds no list. Each entry is tested by itself, so a resource that
  // is needed twice and not produced counts twice.
  if (!resourcePool) return static_cast<int>(resources.size());
  return static_cast<int>(std::count_if(resources.begin(), resources.end(),
                                        [this](const std::string& cost) { return !resourcePool->Produces(cost); }));
}

// First of three purchase stages: this one fixes pendingCard, PurchasePendingCard pays for it and
// PlacePendingCard puts it into the district. The stages share pendingCard and
// pendingCardPurchased, so they must run in this order.
void Player::CheckPurchaseAndWaste(PendingAction* invoker) {
  pendingCardPurchased = false;
  Card* card = currentDrawPool ? currentDrawPool->GetCardByDirection(pendingCardSelection) : nullptr;
  // Assigned even when null, so that a card from an earlier turn cannot be bought again.
  pendingCard = card;
  if (!card || district->CanPlaceCard(card)) return;

  // The district cannot take it: it turns to waste, which pays gold.
  card->TurnToWasteOrRuins(invoker, true, Card::TYPE_WASTE);
  GameEngine& engine = *GameEngine::instance;
  engine.stats.AddStat(GameStats::STAT_WASTE, this, 1);
  Ref<Player> self(this);
  Ref<Card> wasted(card);
  AnimationManager::AddAction(
      [self, wasted](PendingAction* node) {
        if (!self || !wasted) return;
        // The replacement is known only after the conversion queued above has run, which is why
        // this is read inside a step. From here on the purchase deals with the waste card, not the
        // one originally chosen.
        self->pendingCard = wasted->wasReplacedWith;
        Card* waste = self->pendingCard.Get();
        Vec2 from = (waste ? waste : wasted.Get())->gameObject().position();
        int goldPerWaste = GameEngine::instance->goldPerWaste;
        FloatingText::Show(from, "Gold for Waste", ColorEnum::White);
        // Without a gold widget there is nowhere to fly to and nothing to add to.
        if (!self->gold) return;
        FlyGold(node, goldPerWaste, from, self->gold->gameObject().position(), nullptr);
        // The gold is added under the same node after the flight, so the counter changes when the
        // icon lands.
        AnimationManager::AddAction(
            [self, goldPerWaste](PendingAction* landed) {
              if (self && self->gold) self->gold->Add(landed, goldPerWaste);
            },
            node);
      },
      invoker);
  MatchMetrics::Game(userID(), MatchMetrics::GAME_EVENT_GoldFromWaste, engine.goldPerWaste);
}

void Player::PurchasePendingCard(PendingAction* invoker) {
  // May be called without an invoker; the payment then gets a root of its own.
  if (!invoker) invoker = AnimationManager::GetNewRootAction();
  Card* card = pendingCard.Get();
  // Waste that still cannot be placed is not bought, and pendingCardPurchased stays false, so
  // PlacePendingCard skips it.
  if (!card || !district->CanPlaceCard(card)) return;
  // Set right away and not in a step, while the gold moves later.
  pendingCardPurchased = true;
  purchasedCards.push_back(card->cardID);

  // Every lacking resource costs a gold; the ones the opponent produces go to the opponent.
  GameEngine& engine = *GameEngine::instance;
  Player* opponent = engine.GetOtherPlayer(this);
  const std::vector<std::string>& costs = card->resourceCosts();
  const std::vector<std::string> needed = GetResourcesNeeded(costs);
  std::vector<std::string> taxed;
  // The opponent's pool is asked about needed, not about the full costs, so resources the buyer
  // produces are never taxed. The returned list is ignored; only taxed matters. With alwaysPayBank
  // it stays empty and the opponent gets nothing.
  if (!alwaysPayBank && opponent) opponent->GetResourcesNeeded(needed, &taxed);
  // With a gold cost of 3 and two lacking resources the buyer pays 5. If the opponent produces one
  // of the two, the opponent receives 1 and the buyer still pays 5: the tax changes who gets the
  // gold, not the price.
  const int cost = card->goldCost() + static_cast<int>(needed.size());

  Ref<Player> self(this);
  Ref<Card> bought(card);
  AnimationManager::AddAction(
      [self, bought, cost](PendingAction* pay) {
        if (!self || !bought || !self->gold) return;
        Vec2 to = PositionOf(bought->GetGoldCostStat(), *bought);
        // The gold is deducted in the flight's start callback, so the counter drops as the icon
        // leaves it.
        FlyGold(pay, cost, self->gold->gameObject().position(), to, [self, pay, cost] {
          if (!self || !self->gold) return;
          self->gold->Add(pay, -cost);
          GameEngine::instance->stats.AddStat(GameStats::STAT_GOLD, self.Get(), cost);
        });
        AnimationManager::AddAction(
            [bought](PendingAction* paid) {
              if (!bought) return;
              // The price is hidden only after the payment has arrived, because the flight aims at
              // the gold cost widget.
              bought->hideCost = true;
              if (CardEffects* effects = bought->GetComponent<CardEffects>()) effects->StopSelectedGlow();
              bought->RefreshUI(paid);
              AnimationManager::AddPause(AnimationManager::ECONOMY_MANIPULATION_PAUSE(), paid);
            },
            pay);
      },
      invoker);

  // A separate step after the payment, so the tax is seen leaving the card once the card has been
  // paid for.
  if (!taxed.empty() && opponent) {
    Ref<Player> receiver(opponent);
    AnimationManager::AddAction(
        [bought, receiver, taxed](PendingAction* tax) {
          if (!bought || !receiver || !receiver->gold) return;
          Vec2 to = receiver->gold->gameObject().position();
          Vec2 last = bought->gameObject().position();
          for (size_t i = 0; i < taxed.size(); ++i) {
            // When a resource is taxed twice, the second icon starts from the second widget of
            // that resource.
            Stat* widget = bought->GetResourceStat(taxed[i], EqualEntriesBefore(taxed, i));
            // After the loop this holds the last starting point, where the "Tax!" text is shown.
            last = PositionOf(widget, *bought);
            if (widget) widget->Pop(nullptr);
            FlyGold(tax, 1, last, to, nullptr);
          }
          FloatingText::Show(last, "Tax!", ColorEnum::EnemyResource);
          int amount = static_cast<int>(taxed.size());
          // One icon of 1 gold flies per taxed resource, but the sum is added once, after the
          // flights.
          AnimationManager::AddAction(
              [receiver, amount](PendingAction* landed) {
                if (receiver && receiver->gold) receiver->gold->Add(landed, amount);
                if (receiver) MatchMetrics::Game(receiver->userID(), MatchMetrics::GAME_EVENT_GoldFromResource, amount);
              },
              tax);
          AnimationManager::AddPause(AnimationManager::ECONOMY_MANIPULATION_PAUSE(), tax);
        },
        invoker);
  }

  // The number of resources the buyer's own pool covered: four costs with three still needed give
  // a discount of 1.
  const int discount = static_cast<int>(costs.size() - needed.size());
  // Statistics and metrics come after the payment steps. They are bookkeeping and move no gold.
  AnimationManager::AddAction(
      [self, bought, discount, cost](PendingAction*) {
        if (!self || !bought) return;
        GameStats& stats = GameEngine::instance->stats;
        const std::string user = self->userID();
        MatchMetrics::Game(user, MatchMetrics::GAME_EVENT_CardPurchased, cost, bought.Get());
        if (discount > 0) {
          MatchMetrics::Game(user, MatchMetrics::GAME_EVENT_ResourceDiscount, discount);
          stats.AddStat(GameStats::STAT_DISCOUNTS, self.Get(), discount);
        }
        stats.AddStat(GameStats::STAT_ARMOR, self.Get(), bought->GetCurrentDurability(false));
        auto position = [&](const Card& card) {
          auto& pinned = self->pinnedRivalCards;
          // The index within pinnedRivalCards. For a card that is not in the list it equals the
          // list's size, one past the last valid index.
          return static_cast<int>(std::find(pinned.begin(), pinned.end(), card.cardID) - pinned.begin());
        };
        if (bought->drawnAsPinnedCard)
          MatchMetrics::Game(user, MatchMetrics::GAME_EVENT_PinnedCardPurchased, position(*bought), bought.Get());
        // Pinned cards that were on offer but not taken are reported as skipped, which is why the
        // bought card is left out.
        if (self->currentDrawPool)
          for (Card* other : self->currentDrawPool->GetCards())
            if (other != bought.Get() && other->drawnAsPinnedCard)
              MatchMetrics::Game(user, MatchMetrics::GAME_EVENT_PinnedCardSkipped, position(*other), other);
      },
      invoker);
}

void Player::PlacePendingCard(PendingAction* invoker) {
  // The flag is copied and cleared before any check, so one purchase allows at most one placement
  // even if this is called twice.
  const bool bought = pendingCardPurchased;
  pendingCardPurchased = false;
  Card* card = pendingCard.Get();
  // Only a card bought (or turned to waste and bought) this turn, and never into a full district.
  if (!card || !bought || district->IsFull()) return;
  // The card gets its owner before it enters the district, so the placement already deals with a
  // card of this player.
  card->SetPlayer(this);
  district->PlaceCard(invoker, card, true);
}

// Shows which costs of the offered cards this player's pool covers: icons fly from the pool to the
// cost widgets, then the card is redrawn with its discount. Only the display changes here;
// PurchasePendingCard works out the price by itself.
void Player::DiscountCosts(PendingAction* invoker) {
  AnimationManager::AddPause(AnimationManager::REFRESH_UI_PAUSE(), invoker);
  Ref<Player> self(this);
  AnimationManager::AddAction(
      [self](PendingAction* node) {
        if (!self || !self->currentDrawPool) return;
        for (Card* card : self->currentDrawPool->GetCards()) {
          // costDiscounted marks cards already handled, so calling this again for the same pool
          // does not repeat their flights.
          if (card->costDiscounted || card->undraftable) continue;
          Ref<Card> shown(card);
          AnimationManager::AddAction(
              [self, shown](PendingAction* child) {
                if (!self || !shown) return;
                std::vector<std::string> covered;
                // The returned list is ignored. Without a resource pool covered stays empty, so
                // the loop below, which uses the pool unchecked, is never entered.
                self->GetResourcesNeeded(shown->resourceCosts(), &covered);
                for (size_t i = 0; i < covered.size(); ++i) {
                  const std::string& resource = covered[i];
                  Stat* from = self->resourcePool->GetResourceStat(resource);
                  Stat* to = shown->GetResourceStat(resource, EqualEntriesBefore(covered, i));
                  Stat* icon = Stat::AddStat(nullptr, std::nullopt, ResourcePool::SpriteKeyFor(resource), std::nullopt,
                                             "resourceFrame", StatSize::SIZE_FLYING);
                  FlyingIconManager::FlyIcon(child, icon, PositionOf(from, *self->resourcePool), PositionOf(to, *shown),
                                             0, AnimationManager::MOVE_DURATION(), nullptr);
                }
                // The redraw waits for the flights. It also runs when nothing was covered, so the
                // card is marked as handled either way.
                AnimationManager::AddAction(
                    [shown](PendingAction* redraw) {
                      if (!shown) return;
                      shown->costDiscounted = true;
                      shown->RefreshUI(redraw);
                    },
                    child);
                // The "Discount!" text appears only when at least one resource was covered.
                if (covered.empty()) return;
                // Added after the redraw, so the gold cost widget is looked up in its refreshed
                // state.
                AnimationManager::AddAction(
                    [shown](PendingAction* pop) {
                      Stat* costStat = shown ? shown->GetGoldCostStat() : nullptr;
                      if (!costStat) return;
                      costStat->Pop(pop);
                      FloatingText::Show(costStat->gameObject().position(), "Discount!", ColorEnum::LightBlue);
                    },
                    child);
              },
              node);
        }
      },
      invoker, true);
}

// Picks for a player who made no choice. Nothing is selected here: the random card's direction is
// sent as a swipe, in the same form as a tapped choice.
void Player::BuyRandomCard() {
  NetworkPlayer* network = GetNetworkPlayer();
  if (!network || !currentDrawPool) return;
  std::vector<Card*> cards = currentDrawPool->GetDraftableDrawnCards();
  if (cards.empty()) return;  // nothing to pick: no input
  // Only this device draws, so the cosmetic generator; the choice travels as an input.
  Card* card = cards[GameRandom::Range(0, static_cast<int>(cards.size()), false)];
  Direction direction = currentDrawPool->GetDirectionOfCard(card);
  network->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, direction, 0), false);
}

// Ends a round for this player: the district's cards move to the city, the round's flags are
// cleared, and the city is shown either briefly before the refill or in full before the final
// round. Nearly everything is queued on invoker, so the order of the statements is the order on
// screen.
void Player::DiscardDistrictAndShowCity(PendingAction* invoker) {
  GameEngine& engine = *GameEngine::instance;
  Ref<Player> self(this);
  // The cards are listed now, because moving them to a new parent in the first step changes the
  // district while it would be read.
  std::vector<Ref<Card>> listed;
  for (Card* card : district->GetCards()) listed.emplace_back(card);
  AnimationManager::AddAction(
      [self, listed](PendingAction* node) {
        if (!self) return;
        AudioClipPtr deal = AudioManager::instance ? AudioManager::instance->clipDeal : nullptr;
        for (size_t i = 0; i < listed.size(); ++i) {
          Card* card = listed[i].Get();
          if (!card) continue;
          // Called while the card still sits in the district, before it is recorded in
          // cityDiscards and moved away.
          card->OnEndOfRound();
          self->cityDiscards.emplace_back(card);
          // The delay grows with the index, so the cards leave one after another. A card that has
          // gone leaves a gap in the timing but stops nothing.
          card->MoveToNewParent(node, self->offscreenCards.Get(), std::nullopt, false, false, nullptr, deal,
                                AnimationManager::FAST_OVERLAP_DELAY() * static_cast<float>(i));
        }
      },
      invoker);
  // A step of its own, so ability tracking is cleared only after the end-of-round work and the
  // moves of all the cards.
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (!self) return;
        for (const Ref<Card>& card : self->cityDiscards)
          if (card) card->ResetAbilityTracking();
      },
      invoker);
  AnimationManager::AddAction(
      [self](PendingAction* node) {
        if (!self) return;
        // These settings last for one round. Left set, alwaysPayBank would also spare the next
        // round's purchases from the tax.
        self->alwaysPayBank = false;
        self->noRuins = false;
        self->propertyHolds.clear();
        self->AnimateFaceLargeToSmall(node);
        GameEngine::instance->ShowOrHideDrawAreaMask(false, false);
      },
      invoker);
  // The city's tutorial points, for the local side only.
  auto fireLocal = [invoker, local = engine.IsLocalPlayerOrLocalFriend(this)](TutorialTrigger trigger) {
    // Whether this side is local is decided once, when the lambda is created; for other sides no
    // step is queued at all.
    if (local) AnimationManager::AddAction([trigger](PendingAction*) { MatchTutorial::Fire(trigger); }, invoker);
  };
  auto status = [invoker](const std::string& message) {
    AnimationManager::AddAction(
        [message](PendingAction* node) { GameEngine::instance->SetStatusMessage(node, message); }, invoker);
  };
  // City operations run when their step is reached, once the district has gone into the city.
  auto cityStep = [self, invoker](void (Player::*operation)(PendingAction*, bool, bool), bool slow, bool sorted) {
    AnimationManager::AddAction(
        [self, operation, slow, sorted](PendingAction* node) {
          // The operation is a member pointer, so one helper can queue both showing and hiding the
          // city.
          if (self) (self.Get()->*operation)(node, slow, sorted);
        },
        invoker);
  };
  auto pause = AnimationManager::PHASE_PAUSE_DELAY;
  // A city that is not full leads to another ordinary round; a full one leads to the final round.
  if (!engine.cityFull) {
    fireLocal(TutorialTrigger::POST_DISCARD_DISTRICT);
    // currentRound is still the round just ended, so with currentRound at 2 the message reads
    // "Round 3".
    status("Round " + std::to_string(engine.currentRound + 1));
    cityStep(&Player::DisplayAllCityCards, false, false);
    fireLocal(TutorialTrigger::PRE_REFILL_DISTRICT);
    AnimationManager::AddPauseStep(pause, invoker);
  } else {
    status("Final Round: These are the 16 cards of your city");
    cityStep(&Player::DisplayAllCityCards, true, true);
    // Held longer than the ordinary pause, so that all the cards can be looked at before the
    // unused ones are hidden.
    AnimationManager::AddPauseStep(pause, invoker, 3);
    cityStep(&Player::HideUnusedCityCards, true, true);
    status("Choose which 8 to re-purchase for the final round");
  }
  // These refreshes run immediately, before the steps queued above have moved any card.
  RefreshUI();
  if (currentDrawPool) currentDrawPool->RefreshUI();
}

// Chooses the refill by the same cityFull flag that DiscardDistrictAndShowCity used for its
// messages, so the flag must not change between the two calls.
void Player::DrawFromCity(PendingAction* invoker) {
  if (GameEngine::instance->cityFull)
    PrepareCityForFinalTurn(invoker);
  else
    DrawCityCards(invoker);
}

void Player::HideCityAfterDraw(PendingAction* invoker) {
  // For the final round the unused cards were already hidden in DiscardDistrictAndShowCity, so
  // there is nothing left to do.
  if (GameEngine::instance->cityFull) return;
  HideUnusedCityCards(invoker, false, false);
  if (GameEngine::instance->IsLocalPlayerOrLocalFriend(this))
    AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::POST_REFILL_DISTRICT); },
                                 invoker);
  AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, invoker);  // counted once the cards are hidden
}

}  // namespace korvath
