/*
 * Carries one side of a match through its reset, display, pinned-card schedule, pool changes and
 * input. OnGameStarted calls Init, which makes the score widgets and empties the previous match's
 * lists, and then fills in gold, income, pool and schedule. Swipes arrive in HandleSwipeInput and
 * are routed by the engine's state. The draft choice is shared: IsSelectionReady combines
 * selectionReady, pendingCardSelection and currentDrawPool, and both the cursor in RefreshUI and
 * HasMovesToMake depend on its answer. Animated steps are queued on AnimationManager and run
 * later, so they hold a Ref and test it again before use.
 */
#include "cards/Player.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/ResourcePool.h"
#include "cards/Rival.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/MatchComputers.h"
#include "engine/MatchEmotes.h"
#include "engine/MatchMetagame.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchProfile.h"
#include "engine/MatchShell.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/IRivalDisplay.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

// The turns at which a pinned card of each draft phase may enter the pool.
std::vector<int> CandidateTurns(PhaseEnum phase) {
  // PHASE_ANY and PHASE_NONE both take the default list. No list may be empty, because
  // SetRivalCardTurns takes the front candidate without a check.
  switch (phase) {
    case PhaseEnum::PHASE_EARLY: return {2, 4, 6};
    case PhaseEnum::PHASE_MEDIUM: return {4, 6, 8, 10};
    case PhaseEnum::PHASE_LATE: return {12, 14};
    default: return {2, 4, 6, 8, 10, 12, 14};
  }
}

// A widget for gold or victory points under parent, keeping its layer when it pops.
Stat* MakeScoreStat(SceneObject& parent, const char* spriteKey, const std::string& burst, AudioClipPtr sound) {
  Stat* stat = Stat::AddStat(&parent, 0, spriteKey, std::nullopt, "", StatSize::SIZE_CARD_STAT);
  stat->noMoveLayerWhenPop = true;
  stat->burstTemplate = burst;
  stat->burstAudioClip = std::move(sound);
  return stat;
}

// Sets the widget without letting it pop.
void SetQuietly(Stat* stat, int value) {
  // Init makes a score widget only when its parent is set, so null is accepted here. The flag goes
  // back to false afterwards, which lets later changes pop again.
  if (!stat) return;
  stat->noPop = true;
  stat->Set(nullptr, value);
  stat->noPop = false;
}

void ShowObject(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Cut by characters, so a name never ends in half a character.
std::string Player::playerName() const { return _playerName.substr(0, Utf8::Offset(_playerName, MAX_NAME_LENGTH)); }

std::string Player::userID() const {
  // Location 0 counts as the local side. Without an engine the answer falls through to the remote
  // user's id.
  if (GameEngine::instance && GameEngine::instance->GetPlayerLocation(this) == 0)
    return MatchProfile::instance ? MatchProfile::instance->userID() : std::string();
  return NetworkPlayer::remotePlayerUserID;
}

int Player::netID() const {
  // With net player 0 still unknown, the comparison below would give 1 to either side that has an
  // id, so the empty case is reported first.
  if (NetworkPlayer::userIDOfNetPlayer0.get().empty()) LogError::Log("Cannot determine player netID", true);
  return userID() == NetworkPlayer::userIDOfNetPlayer0 ? 0 : 1;
}

// ---- Life cycle ----

void Player::Init() {
  GameEngine& engine = *GameEngine::instance;
  AudioManager* audio = AudioManager::instance;
  // The widgets outlive a reset: a second Init finds them set and does not add another pair.
  if (!vp && vpParent)
    vp = MakeScoreStat(*vpParent, "VP", engine.vpBurstParticle, audio ? audio->clipPoints : nullptr);
  if (!gold && goldParent)
    gold = MakeScoreStat(*goldParent, "GOLD", engine.goldBurstParticle, audio ? audio->clipCoins : nullptr);
  cardsSacrificed.clear();
  conquestAttackers.clear();
  damageValues.clear();
  originalDamageValues.clear();
  damageStats.clear();
  damageToAbsorb = 0;
  damageIndex = 0;
  ResetSelection();
  leftGame = false;
  pendingCard.Reset();
  // Release has to come before the clear below, since the lists are what this loop uses to reach
  // the city cards.
  for (const Ref<Card>& card : cityDeck)
    if (card) card->Release();
  for (const Ref<Card>& card : cityDiscards)
    if (card) card->Release();
  cityDeck.clear();
  cityDiscards.clear();
  alwaysPayBank = false;
  noRuins = false;
  propertyHolds.clear();
  rivalCardTurns.clear();
  purchasedCards.clear();
  if (playerSummary) {
    // Only the height depends on the side, 4 for location 1 and 0 otherwise; x keeps its present
    // value.
    float y = engine.GetPlayerLocation(this) == 1 ? 4.0f : 0.0f;
    playerSummary->SetLocalPosition({playerSummary->localPosition().x, y});
  }
}

// Takes back the draft choice and the sacrifices together, then redraws because the cursor depends
// on selectionReady. It leaves pendingCard alone; Init resets that separately.
void Player::ResetSelection() {
  selectionReady = false;
  pendingCardSelection = Direction::NONE;
  cardsSacrificed.clear();
  RefreshUI();
}

void Player::OnGameStarted() {
  GameEngine& engine = *GameEngine::instance;
  // Init must run before the scores are set, because it makes the widgets that SetQuietly writes
  // to.
  Init();
  SetQuietly(gold.Get(), engine.initialGold);
  SetQuietly(vp.Get(), 0);
  ToggleLargeRivalFace(true);
  if (resourcePool) resourcePool->AddIncome(nullptr, engine.goldIncome);
  ResetSelection();
  RefreshUI();
  // A match starts from the side's own pool, whichever pool SetDrawPool handed over last.
  currentDrawPool = originalDrawPool;
  SetRivalCardTurns();
  // The emote button belongs to the local side of a match that looks networked.
  bool emotes = engine.GetLocalPlayer() == this && GameEngine::isPerceivedNetworkedGame();
  ShowObject(emoteButton.Get(), emotes);
  Button* button = emotes && emoteButton ? emoteButton->GetComponentInChildren<Button>(true) : nullptr;
  if (!button) return;
  // Without this, a second match start would leave two listeners, and one press would toggle the
  // panel twice.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([] {
    if (MatchEmotes* emotes = MatchEmotes::instance) emotes->ToggleEmotePanel();
  });
}

void Player::OnDestroy() {
  // The pulse is ended before the damage widgets are released, so it cannot go on running on one
  // of them.
  if (damagePulseTween) {
    damagePulseTween->Rewind();
    damagePulseTween->Kill();
  }
  if (damagePos)
    for (Stat* stat : damagePos->GetComponentsInChildren<Stat>(true)) stat->Release();
  if (gold) gold->Release();
  if (vp) vp->Release();
}

// ---- Display ----

void Player::RefreshUI() {
  GameEngine* engine = GameEngine::instance;
  // ResetSelection and Init lead here, so a call without an engine is simply ignored.
  if (!engine) return;
  if (playerNameText) playerNameText->text = playerName();
  if (rivalFaceImage) {
    std::string key = Rival::RivalIDToSpriteKey(rivalID);
    if (SpriteReferences::instance && SpriteReferences::instance->usingHiResOnly) key += "72";
    SpriteReferences::SetSprite(key, *rivalFaceImage);
    if (IRivalDisplay* face = rivalFaceImage->GetComponent<IRivalDisplay>()) face->ShowRival(rivalID);
  }
  if (!rivalID.empty()) {
    const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
    if (rival && rivalFaceBGImage)
      SpriteReferences::SetSprite("rivalCardBorder" + MatchMetagame::RarityToString(rival->rarity), *rivalFaceBGImage);
    // The large card is made once, on the first refresh with a rival and an empty holder. Later
    // refreshes reuse it and only call ShowRival again. LargeRivalCard relies on it being child 0.
    if (rivalFaceLargeParent && rivalFaceLargeParent->ChildCount() == 0) {
      SceneObject* card = runtime().Instantiate(rivalCardTemplate, rivalFaceLargeParent.Get());
      card->SetLocalPosition({0, 0});
    }
    if (IRivalDisplay* card =
            rivalFaceLargeParent ? rivalFaceLargeParent->GetComponentInChildren<IRivalDisplay>(true) : nullptr)
      card->ShowRival(rivalID);
  }
  // The pointer shows only while the side can act: input is open, the state is placing and no
  // valid choice is confirmed.
  bool pointer = false;
  if (!engine->inputBlocked() && engine->state == StateEnum::STATE_PLACING) pointer = !IsSelectionReady();
  ShowObject(cursor.Get(), pointer);
}

void Player::ToggleLargeRivalFace(bool large) {
  if (rivalFaceImage) rivalFaceImage->gameObject().SetActive(!large);
  if (rivalFaceBGImage) rivalFaceBGImage->gameObject().SetActive(!large);
  ShowObject(rivalFaceLargeParent.Get(), large);
}

SceneObject* Player::LargeRivalCard() const {
  return rivalFaceLargeParent && rivalFaceLargeParent->ChildCount() > 0 ? rivalFaceLargeParent->GetChild(0) : nullptr;
}

// Needs both the portrait and the large card; the two animations check for them before calling. A
// 60 by 80 portrait and a 300 by 400 card give 0.2 on each axis.
Vec2 Player::LargeToSmallScale() const {
  Vec2 small = rivalFaceImage->gameObject().size();
  Vec2 large = LargeRivalCard()->size();
  return {small.x / large.x, small.y / large.y};
}

void Player::AnimateFaceLargeToSmall(PendingAction* invoker) {
  SceneObject* card = LargeRivalCard();
  CardEffects* effects = card ? card->GetComponent<CardEffects>() : nullptr;
  if (effects && rivalFaceImage)
    effects->MoveAndScaleTo(invoker, rivalFaceImage->gameObject().position(), LargeToSmallScale());
  Ref<Player> self = this;
  // The switch to the portrait is queued rather than done at once, since hiding the holder now
  // would hide the large card before its flight. It is queued even when there is no effect to
  // play.
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (self) self->ToggleLargeRivalFace(false);
      },
      invoker);
}

// The large view is switched on first, then the card is put at the portrait's place and size, so
// that it appears to grow out of the portrait. If the effects or the portrait are missing, the
// large view just stays shown.
void Player::AnimateFaceSmallToLarge(PendingAction* invoker) {
  ToggleLargeRivalFace(true);
  SceneObject* card = LargeRivalCard();
  CardEffects* effects = card ? card->GetComponent<CardEffects>() : nullptr;
  if (!effects || !rivalFaceImage) return;
  card->localScale = LargeToSmallScale();
  card->SetPosition(rivalFaceImage->gameObject().position());
  effects->MoveAndScaleTo(invoker, rivalFaceLargeParent->position(), {1, 1});
}

// ---- Computer player ----

void Player::AddAI(float difficulty, const std::optional<std::string>& aiType) {
  MatchComputers::instance->AddComputerPlayer(*this, difficulty, aiType);
}

void Player::RemoveAI() {
  if (ComputerPlayer* ai = GetComponent<ComputerPlayer>()) runtime().Destroy(ai);
}

// ---- Pinned rival cards ----

void Player::SetRivalCardTurns() {
  rivalCardTurns.clear();
  std::vector<std::string> shuffled = pinnedRivalCards;
  // Both shuffles here draw from the replayable generator, so adding, dropping or reordering a
  // draw changes the results of later ones.
  GameEngine::Shuffle(shuffled, true);
  for (const std::string& cardID : shuffled) {
    // GetCardPhase throws for an id that the card table does not hold.
    std::vector<int> candidates = CandidateTurns(GameData::instance->GetCardPhase(cardID));
    GameEngine::Shuffle(candidates, true);
    // Turns already taken go, but never the last candidate: two pinned cards may share a turn.
    for (const RivalCardTurn& entry : rivalCardTurns) {
      // With three late cards, the first takes 12 or 14 and the second the other. For the third,
      // the first entry's turn is erased and the one left is kept, so it shares the second card's
      // turn.
      auto taken = std::find(candidates.begin(), candidates.end(), entry.turn);
      if (candidates.size() > 1 && taken != candidates.end()) candidates.erase(taken);
    }
    rivalCardTurns.push_back({candidates.front(), cardID});
    if (MatchMetrics::instance) {
      // The position reported is the card's place in pinnedRivalCards, not its place in the
      // shuffled order.
      int position = static_cast<int>(std::find(pinnedRivalCards.begin(), pinnedRivalCards.end(), cardID) -
                                      pinnedRivalCards.begin());
      // This card exists only for the metrics call. CreateCard hands ownership to the caller, so
      // it is released right after.
      Card* data = GameData::instance->CreateCard(cardID);
      MatchMetrics::Game(userID(), MatchMetrics::GAME_EVENT_PlayWithPinnedCard, position, data);
      if (data) data->Release();
    }
  }
  MatchMetrics::Game(userID(), MatchMetrics::GAME_EVENT_PlayWithRival, static_cast<int>(pinnedRivalCards.size()),
                       nullptr, nullptr, rivalID);
}

std::string Player::TurnHasRivalCard() {
  int turn = GameEngine::instance->turnsTaken;
  // Turns must match exactly. Since the entry found is taken off, asking again in the same turn
  // gives the next card that shares it, or "".
  auto due = std::find_if(rivalCardTurns.begin(), rivalCardTurns.end(),
                          [turn](const RivalCardTurn& entry) { return entry.turn == turn; });
  if (due == rivalCardTurns.end()) return "";
  // The id is copied before the erase, which invalidates the iterator.
  std::string cardID = due->cardID;
  rivalCardTurns.erase(due);
  return cardID;
}

// ---- Drafting ----

bool Player::IsSelectionReady() const {
  // The slot is looked up at each call, so a choice stops being ready when its card is gone or the
  // pool changes, even though selectionReady stays set.
  return selectionReady && currentDrawPool && currentDrawPool->GetCardByDirection(pendingCardSelection);
}

void Player::SetDrawPool(PendingAction* invoker, DrawPool* drawPool, bool move) {
  drawPool->RefreshUI();
  SceneObject& pool = drawPool->gameObject();
  // Read before currentDrawPool is overwritten; afterwards the new pool would be its own
  // destination. A side without a pool leaves the new one where it stands.
  Vec2 destination = currentDrawPool ? currentDrawPool->gameObject().position() : pool.position();
  currentDrawPool = drawPool;
  drawPool->currentPlayer = this;
  // The pool travels under the players' common holder.
  SceneObject* holder = gameObject().parent();
  pool.SetParent(holder ? holder->parent() : nullptr, true);
  if (!move) {
    pool.SetPosition(destination);
    return;
  }
  AnimationManager::AddTween(Tweens::Move(&pool, destination, AnimationManager::MOVE_DURATION()), invoker);
  Ref<Player> self = this;
  Ref<DrawPool> landed = drawPool;
  // Landing puts the pool under this player and then swaps the decks. Either object may be gone by
  // the time this runs, hence the two Refs and the check.
  AnimationManager::AddAction(
      [self, landed](PendingAction* node) {
        if (!self || !landed) return;
        landed->gameObject().SetParent(&self->gameObject(), true);
        landed->HandleSwapDecks(node);
        landed->RefreshUI();
      },
      invoker);
}

// ---- The input road ----

NetworkPlayer* Player::GetNetworkPlayer() const { return networkPlayer.Get(); }

void Player::SetNetworkPlayer(NetworkPlayer* player) { networkPlayer = player; }

void Player::HandleSwipeInput(Direction direction) {
  GameEngine& engine = *GameEngine::instance;
  // A tap has no action of its own, but input must still be accepted again or it would stay
  // suspended.
  if (direction == Direction::TAP) {
    engine.AcceptInput();
    return;
  }
  if (direction == Direction::LONG_TAP) {
    if (engine.state == StateEnum::STATE_PLACING) {
      // A long tap while placing withdraws the choice, confirmed or not.
      ResetSelection();
      engine.AcceptInput();
    } else if (engine.state == StateEnum::STATE_COMBAT) {
      ResetCombat();  // accepts input itself
    }
    return;  // in any other state input stays suspended
  }
  switch (engine.state) {
    case StateEnum::STATE_PLACING: HandlePlacementInput(direction); break;
    case StateEnum::STATE_COMBAT: HandleCombatInput(direction); break;
    default: engine.AcceptInput(); break;
  }
}

void Player::HandleLeaveGame() {
  if (leftGame) return;
  // Set before EndGame, which reads it. It also makes a repeated call do nothing until Init clears
  // it.
  leftGame = true;
  GameEngine::instance->EndGame();  // it tells from leftGame who left
}

bool Player::HasMovesToMake() const {
  // Placing waits for a confirmed choice and combat for the damage to be dealt with; in other
  // states this side holds nothing up.
  switch (GameEngine::instance->state) {
    case StateEnum::STATE_PLACING: return !IsSelectionReady();
    case StateEnum::STATE_COMBAT: return !DoneWithCombat();
    default: return false;
  }
}

}  // namespace korvath
