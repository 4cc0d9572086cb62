// How a card flies between the places of a match, returns to the card pool and turns clicks
// into inputs.
#include "cards/Card.h"
#include "cards/CardSeams.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "engine/MatchMetrics.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/CardSkillText.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/PresentationSeams.h"
#include "presentation/TooltipManager.h"

namespace korvath {
namespace {

// Scale a landing card grows to during its travel; the land tween then brings it back to 1.
constexpr float kLandingScale = 1.75f;

// Plays the clip after `delay` seconds on a timer of the card's own.
void PlayLater(Card& card, const AudioClipPtr& clip, float delay) {
  // Either sound of a move is optional, so a null clip sets no timer.
  if (!clip) return;
  card.Invoke(delay, [clip] {
    // The audio manager is looked up when the timer fires, since it may be gone by then.
    if (AudioManager::instance) AudioManager::instance->PlayEffect(clip);
  });
}

// The off-screen area of either player of the match.
bool IsOffscreenArea(const SceneObject* object) {
  // Without a running engine no object counts as off-screen, so FinishMove leaves the card
  // visible.
  if (!GameEngine::instance || !object) return false;
  for (Player* player : GameEngine::instance->orderedPlayers())
    if (player->offscreenCards == object) return true;
  return false;
}

}  // namespace

// Lifts the card onto the root canvas, starts its flight and queues FinishMove under the same
// invoker. The new parent is not attached until FinishMove runs, so during the flight the card's
// parent is the canvas.
void Card::MoveToNewParent(PendingAction* invoker, SceneObject* newParent, std::optional<Vec2> position,
                           bool destroyAfterMove, bool landingAnimation, AudioClipPtr endAudioClip,
                           AudioClipPtr startAudioClip, float startDelay) {
  if (!newParent && !position) {
    LogError::Log("MoveToNewParent of " + cardID + " needs a parent or a position", false);
    return;
  }
  if (!invoker) invoker = AnimationManager::GetNewRootAction();
  // A given position wins over the parent's own. It is read once here, so a parent that shifts
  // during the flight does not change where the card lands.
  const Vec2 destination = position ? *position : newParent->position();
  SceneObject* parent = gameObject().parent();
  Canvas* canvas = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
  if (!canvas) {
    // Nothing to fly over: the card arrives at once rather than being left where it is.
    FinishMove(invoker, newParent, destination, destroyAfterMove);
    return;
  }
  // The costs go before the card leaves its present parent, and only when it has a draw pool.
  if (drawPool()) DestroyCosts();
  gameObject().SetActive(true);
  gameObject().SetParent(&canvas->rootCanvas()->gameObject(), true);
  PlayLater(*this, startAudioClip, startDelay);

  SceneObject* self = &gameObject();
  TweenPtr flight;
  float endSoundDelay;
  if (landingAnimation) {
    if (CardEffects* effects = GetComponent<CardEffects>()) effects->MoveToCardLayer();
    SequencePtr landing = Tweens::NewSequence();
    landing->SetTarget(self);  // so the card's return to the pool stops its flight
    TweenPtr grow = Tweens::Scale(self, {kLandingScale, kLandingScale}, AnimationManager::LANDING_MOVE_DURATION());
    grow->SetEase(EaseType::OutQuad);
    // Ends at scale 1, the same value FinishMove sets, so the arrival causes no visible jump in
    // size.
    TweenPtr land = Tweens::Scale(self, {1, 1}, AnimationManager::LANDING_DURATION());
    land->SetEase(EaseType::InQuart);
    landing->Append(grow)
        .AppendInterval(AnimationManager::LANDING_PAUSE())
        .Append(land)
        .Append(Tweens::ShakePosition(self, AnimationManager::LANDING_SHAKE(), {5, 5}, 10, 90));
    flight = landing;

    SequencePtr travel = Tweens::NewSequence();
    // OnReleaseToPool kills tweens by target, so this second sequence needs the target as well;
    // otherwise it could go on moving a card that is already pooled.
    travel->SetTarget(self);
    Ref<CardEffects> effects(GetComponent<CardEffects>());
    // Move and pause last as long as grow and pause in the landing sequence, so the dust callback
    // is timed for the moment the card starts to shrink.
    travel->Append(Tweens::Move(self, destination, AnimationManager::LANDING_MOVE_DURATION()))
        .AppendInterval(AnimationManager::LANDING_PAUSE())
        .AppendCallback([effects] {
          if (effects) effects->LandingDust();
        });
    // The sound starts 80% into the landing tween. With a move of 0.5, a pause of 0.1 and a
    // landing of 0.5 seconds it would start at 0.5 + 0.1 + 0.4 = 1.0.
    endSoundDelay = AnimationManager::LANDING_MOVE_DURATION() + AnimationManager::LANDING_PAUSE() +
                    0.8f * AnimationManager::LANDING_DURATION();
  } else {
    flight = Tweens::Move(self, destination, AnimationManager::FAST_MOVE_DURATION());
    flight->SetDelay(startDelay);
    // The flight itself waits for startDelay, so the sound must too: a delay of 0.5 and a move of
    // 0.5 give 0.5 + 0.4 = 0.9 seconds.
    endSoundDelay = startDelay + 0.8f * AnimationManager::FAST_MOVE_DURATION();
  }
  PlayLater(*this, endAudioClip, endSoundDelay);

  AnimationManager::AddTween(flight, invoker);
  // The card or its target may be destroyed before the action runs, so both are held as Refs and
  // looked up again then.
  Ref<Card> card(this);
  Ref<SceneObject> target(newParent);
  // Remembers which use of the pooled object this flight belongs to. If life_ is 3 here and the
  // card is released, OnReleaseToPool makes it 4 and the queued arrival does nothing.
  int life = life_;
  AnimationManager::AddAction(
      [card, target, destination, destroyAfterMove, life](PendingAction* node) {
        // A card that went back to the pool meanwhile belongs to its next life.
        if (card && card->life_ == life) card->FinishMove(node, target.Get(), destination, destroyAfterMove);
      },
      invoker);
}

// Arrival step shared by the animated path and the path without a canvas.
void Card::FinishMove(PendingAction* node, SceneObject* newParent, Vec2 destination, bool destroyAfterMove) {
  if (destroyAfterMove) {
    // The card now belongs to the pool, so nothing below may touch it.
    Release();
    return;
  }
  gameObject().SetParent(newParent, true);
  gameObject().localScale = {1, 1};
  // Set after the parent so the final place holds under it. Without a canvas there was no flight,
  // and this is the line that moves the card.
  gameObject().SetPosition(destination);
  if (IsOffscreenArea(newParent)) {
    // A card in an off-screen area is hidden and skips the refresh.
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  RefreshUI(node);
}

// Routes a click by where the card is shown: collection views get a callback, while match cards of
// a local player become swipes, the same input a swipe gesture would send.
void Card::HandleClick() {
  // A click that ends a held tooltip must not also play the card.
  if (noClick || (TooltipManager::instance && TooltipManager::instance->ShownByHold())) return;
  CardView shownIn = view();
  if (shownIn == CardView::RIVALS || shownIn == CardView::CAMPAIGNS) {
    if (CardSeams::viewCardClicked) CardSeams::viewCardClicked(shownIn, *this);
    return;
  }
  GameEngine* engine = GameEngine::instance;
  Player* player = GetCurrentPlayer();
  // SendSwipe uses the engine and networkPlayer unchecked, so both are tested here. Cards of other
  // players fall through to the pack check at the end.
  if (engine && player && player->networkPlayer && engine->IsLocalPlayerOrLocalFriend(player)) {
    if (!placed()) {
      DrawPool* pool = drawPool();
      // A draw pool card reacts only in the placing state and until the player's selection is
      // ready. The pool turns the card into the direction that stands for it.
      if (engine->state == StateEnum::STATE_PLACING && !player->IsSelectionReady() && pool) {
        SendSwipe(*player, pool->GetDirectionOfCard(this), true);
      }
      return;
    }
    District* district = gameObject().GetComponentInParent<District>(true);
    // A placed card reacts only in combat, until its player is done, and its district supplies the
    // direction.
    if (engine->state == StateEnum::STATE_COMBAT && !player->DoneWithCombat() && district)
      SendSwipe(*player, district->GetDirectionForCombatCard(this), false);
    return;
  }
  if (shownIn == CardView::OPEN_CARD_PACK && CardSeams::viewCardClicked) CardSeams::viewCardClicked(shownIn, *this);
}

// Needs a live GameEngine and a non-null player.networkPlayer; HandleClick checks both before
// calling.
void Card::SendSwipe(Player& player, Direction direction, bool clearTooltips) {
  // Blocked input silences the click sound here; the swipe is sent either way.
  if (AudioManager::instance && !GameEngine::instance->inputBlocked())
    AudioManager::instance->PlayEffect(AudioManager::instance->clipClick);
  if (clearTooltips && TooltipManager::instance) TooltipManager::instance->ClearAll();
  player.networkPlayer->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, direction, 0), false);
}

void Card::OnPointerClick(const PointerEventData&) { HandleClick(); }

// Asks for confirmation with a fresh copy of the card in the dialog, then hands the craft to the
// craftCard seam and finishes in onComplete.
void Card::HandleCraftClick() {
  Card* shown = GameData::instance->CreateCard(cardID);
  // The copy is for display, so HandleClick must ignore it. OnReleaseToPool clears the flag for
  // the next use.
  shown->noClick = true;
  // The rarity's number becomes part of the icon code: a rarity with value 2 gives "Spend  .s2.
  // to gain".
  std::string text = "Spend  .s" + std::to_string(static_cast<int>(rarity)) + ".  to gain";
  std::optional<int> cost =
      PresentationSeams::scienceCostOfRarity ? PresentationSeams::scienceCostOfRarity(rarity) : std::nullopt;
  // A missing seam or a rarity without a cost counts as 0 science.
  int science = cost.value_or(0);
  // Copied so the callbacks need nothing from this card, which may be released while the dialog is
  // open.
  std::string id = cardID;
  DialogManager::instance->Show("Unlock", text, std::nullopt, "Okay", std::nullopt, std::nullopt, &shown->gameObject(),
                                true, [science, id](Dialog* dialog) {
                                  if (!dialog->button2Pressed) return;
                                  // Held as a Ref because the dialog may already be gone when the
                                  // craft completes.
                                  Ref<Dialog> saving(DialogManager::instance->ShowSavingDialog(false, false));
                                  auto onComplete = [science, id, saving](bool) {
                                    if (MatchMetrics* metrics = MatchMetrics::instance) {
                                      metrics->LogUserMetric("SpendScience", science, "CraftCard", "");
                                      int unlocked = CardSeams::unlockedCardCount ? CardSeams::unlockedCardCount() : 0;
                                      metrics->LogUserMetric("CraftCard", unlocked, id, "");
                                    }
                                    if (CardSeams::refreshCardsView) CardSeams::refreshCardsView();
                                    if (saving) saving->Close();
                                  };
                                  // Without a backend the completion is called directly; otherwise
                                  // the saving dialog would stay open.
                                  if (CardSeams::craftCard) CardSeams::craftCard(science, id, onComplete);
                                  else onComplete(false);
                                });
}

// Returns the object to a neutral state, because the pool hands the same object out again as
// another card. A new field that changes during a match needs its reset here, or its value leaks
// into the next card.
void Card::OnReleaseToPool() {
  // Makes arrivals still queued by MoveToNewParent stale.
  ++life_;
  statsShown_ = false;
  // Stops both landing sequences, which carry this object as their target.
  Tweens::KillTweensOf(&gameObject());
  if (notAllowedImage) notAllowedImage->gameObject().SetActive(true);
  if (generatorGrid) generatorGrid->SetActive(true);
  for (CardSkillText* skillText : gameObject().GetComponentsInChildren<CardSkillText>(true))
    skillText->OnPointerExit(PointerEventData{});
  if (CardEffects* effects = GetComponent<CardEffects>()) {
    effects->StopGlow(true);
    effects->StopSelectedGlow();
    effects->MoveToDefaultLayer();
    effects->SetCardBackImageActive(false, "", std::nullopt);
    effects->RemoveCraftButton();
    effects->RemoveScienceStat();
    effects->RemoveLockedStat();
  }

  damage = pendingDamage = pendingDamageInstances = 0;
  aiScore = 0;
  aiScoreDetails.clear();
  durabilityChanges.clear();
  attackChanges.clear();
  cultureChanges.clear();
  shortSpecial.clear();
  longSpecial.clear();
  specialTextOverride.clear();
  if (specialText) {
    if (IconInText* icons = specialText->GetComponent<IconInText>()) icons->Reset();
    specialText->text = "uninited";
    specialText->gameObject().SetActive(true);
  }
  phase = PhaseEnum::PHASE_NONE;
  cardPackAvailability = replaceIfPassed = false;
  if (typeStat) typeStat->gameObject().SetActive(true);

  DoRemoveAbilitiesAndSpecialStats();
  abilityValue = 0;
  for (SceneObject* part : {generatorGrid.Get(), specialText ? &specialText->gameObject() : nullptr}) {
    if (!part) continue;
    Vec2 local = part->localPosition();
    // Clears the sideways shift and keeps the height: (12, -30) becomes (0, -30).
    part->SetLocalPosition({0, local.y});
  }
  // A generator beside its text splits the ability area between them.
  for (SceneObject* part : {generatorGrid.Get(), specialText ? &specialText->gameObject() : nullptr})
    if (part) part->anchorMin.x = 0, part->anchorMax.x = 1;
  if (specialText) specialText->alignment = Alignment::MiddleCenter;

  _player.Reset();
  originalOwner.Reset();
  _placed = false;
  UnblockAbilities();
  ClearBonusStats();

  discardPending = discardedPreResolution = undraftable = free = hideCost = unbreakable = false;
  drawnAsPinnedCard = gettingRuined = destroyed = destroyIfDiscardedFromDrawPool = costDiscounted = noClick = false;
  savedAbilityValue = cultureBeforeRuined = attackBeforeRuined = 0;
  wasReplacedWith.Reset();
  roundsPlaced.clear();
  turnBought = -1;

  DestroyCosts();
  for (const Ref<Stat>& stat : {costStat, durStat, attStat, culStat}) {
    if (!stat) continue;
    stat->noPop = true;
    stat->MoveToDefaultLayer();
  }
  if (AlphaGroup* group = GetComponent<AlphaGroup>()) {
    // Tweens on the group go first, so none is left running on a destroyed component.
    Tweens::KillTweensOf(group);
    runtime().Destroy(group);
  }
  SetAbilityDisabled(false);
}

void Card::Release() {
  // Without a pool manager, as when the scene is being torn down, the card is left as it is.
  if (ObjectPoolManager::instance) ObjectPoolManager::instance->ReleaseObject(PoolType::CARD, this);
}

// Gives null once the card is destroyed, so callers can test the result instead of touching a dead
// object.
SceneObject* Card::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

}  // namespace korvath
