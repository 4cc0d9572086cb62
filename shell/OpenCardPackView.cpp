/*
 * Shows the player's card packs and plays out the opening of one. OpenCardPack draws items the
 * profile still lacks and sends the draw to the backend; Booked then either deals the answer
 * through LoadWithCardPackData or falls back to Load. Clicks move items from openCardPackViewCards
 * to doneCardPackViewCards, and the last one brings up the done button. The profile holds the
 * whole pack before the first card is turned, so notifiedRivalXP and pendingScienceToAdd keep what
 * is still face down, and the display subtracts them. ReleaseCards has to run before another deal
 * and on leaving, because it empties both lists and resets the rival counts.
 */
#include "shell/OpenCardPackView.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Rival.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "metagame/MetagameManager.h"
#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/FlyingIconManager.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// The pack button swings between y 0 and y 10, two seconds each way, so one full bob takes four.
constexpr float kBobHeight = 10;
constexpr float kBobSeconds = 2;
constexpr float kDealDelay = 0.25f;
constexpr float kDealSeconds = 0.5f;
constexpr float kDealOvershoot = 1.3f;
constexpr float kPunchSeconds = 0.5f;
constexpr float kExplodeDelay = 0.1f;
constexpr float kFloatHeight = 10;
constexpr Vec2 kItemScale{1.4f, 1.4f};  // the pack's items show larger than the collection's cards

// Points into the menu manager of the moment, so callers fetch it anew instead of keeping it; null
// while there is no manager.
User* Profile() { return MainMenuManager::instance ? &MainMenuManager::instance->user : nullptr; }

// An unset reference is skipped, so a scene may leave out a button or text.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Takes the clip as a pointer to member, so the field is read from the current manager and callers
// need no check of their own; without a manager nothing plays.
void Play(AudioClipPtr AudioManager::*clip) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(audio->*clip);
}

// The view of the scene of the moment, for the developer commands.
OpenCardPackView* CurrentView() {
  MainMenuManager* menu = MainMenuManager::instance;
  // Index 3 is the pack opening in the fixed order of the menu's views.
  SceneObject* view = menu ? menu->views[3].Get() : nullptr;
  return view ? view->GetComponent<OpenCardPackView>() : nullptr;
}

}  // namespace

// The commands are registered once, under a Has check, and look the view up through CurrentView
// when they run. Capturing this view instead would leave them holding a stale pointer once another
// scene builds its own.
OpenCardPackView::OpenCardPackView() {
  DevConsole* console = DevConsole::Current();
  if (!console) return;
  if (!console->Has("CheatRivalPack"))
    console->Register({"CheatRivalPack", "open a pack of three copies of lorenzo", {}, true, [](const ConsoleArgs&) {
                         if (OpenCardPackView* view = CurrentView()) view->CheatRivalPack();
                       }});
  if (!console->Has("CheatGetAndOpenManyCardPacks"))
    console->Register({"CheatGetAndOpenManyCardPacks", "simulate opening packs with the drop table",
                       {ConsoleArg::Int("packsToSimulate")}, true, [](const ConsoleArgs& args) {
                         if (OpenCardPackView* view = CurrentView())
                           view->CheatGetAndOpenManyCardPacks(args.Int("packsToSimulate"));
                       }});
}

// ---- the pack ----------------------------------------------------------------------------------

void OpenCardPackView::Load() {
  User* user = Profile();
  const int packs = user ? user->cardPacks : 0;
  // Load runs again after each pack and after a failed booking, so the old bob has to end before a
  // second one starts on the same button.
  if (cardPackTween) cardPackTween->Kill();
  cardPackTween.reset();
  if (packs >= 1) {
    Show(openCardPackButton, true);
    Show(backButton, true);
    Show(storeButton, false);
    Show(statusTextObject, false);
    Show(doneButton, false);
    if (cardPackText) cardPackText->text = std::to_string(packs);
    if (openCardPackButton) {
      // A killed bob leaves the button where it was. Starting again from y 7, for example, would
      // swing it between 7 and 10 instead of 0 and 10.
      openCardPackButton->SetLocalPosition({openCardPackButton->localPosition().x, 0});
      cardPackTween = Tweens::MoveLocalY(openCardPackButton.Get(), kBobHeight, kBobSeconds);
      // Endless loop: it ends by Kill alone, which Load, CloseCardPackView and OnDisable each
      // call.
      cardPackTween->SetEase(EaseType::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
  } else {
    Show(openCardPackButton, false);
    Show(doneButton, false);
    Show(storeButton, true);
    Show(backButton, true);
    Show(statusTextObject, true);
    if (statusTextObject)
      if (Text* status = statusTextObject->GetComponentInChildren<Text>(true)) status->text = NO_PACK_TEXT;
  }
  RefreshCardPacksLeftText();
  if (totalScienceStat) {
    totalScienceStat->noPop = true;
    if (user) totalScienceStat->Set(nullptr, user->science);
  }
}

void OpenCardPackView::RefreshCardPacksLeftText() {
  if (!cardPacksLeftText || !GameData::instance) return;
  cardPacksLeftText->text =
      std::to_string(CardPacksLeft(GameData::instance->NumUnlockablesLeft())) + " card packs left to gain all knowledge";
}

// Draws without replacement from everything the profile still lacks, so this draw holds no card
// twice and takes no rival past full experience. The profile itself is left alone here; the draw
// counts once the backend has booked it.
void OpenCardPackView::OpenCardPack() {
  User* user = Profile();
  GameData* data = GameData::instance;
  if (!user || !data) return;
  Show(openCardPackButton, false);
  Show(storeButton, false);
  User::CardPackData pack;
  // A total, not a gain: it starts at the profile's science, and this draw adds nothing to it.
  pack.science = user->science;
  pendingScienceToAdd = 0;

  std::vector<std::string> cardPool;
  for (const std::string& id : data->GetUnlockableCards())
    if (std::find(user->unlockedCards().begin(), user->unlockedCards().end(), id) == user->unlockedCards().end())
      cardPool.push_back(id);
  std::vector<std::string> rivalPool;
  // One entry per missing copy, which makes the draw favour rivals furthest from full. If the
  // maximum were 5, a rival at 2 would go in three times and one at 5 not at all.
  for (const Rival& rival : data->rivals)
    for (int i = user->GetRivalXP(rival.rivalID); i < MetagameManager::maxRivalXP(); ++i) rivalPool.push_back(rival.rivalID);

  // Nothing left to gain: the return comes before the request, so no pack is sent for booking.
  if (cardPool.empty() && rivalPool.empty()) {
    if (DialogManager::instance)
      DialogManager::instance->Show("Congratulations!", "You have unlocked everything!", "Cool!", std::nullopt,
                                    std::nullopt, false, nullptr);
    return;
  }
  for (int i = 0; i < ITEMS_PER_PACK; ++i) {
    Play(&AudioManager::clipDeal);
    // The pools can run dry partway, so the last pack may hold fewer than ITEMS_PER_PACK items.
    if (cardPool.empty() && rivalPool.empty()) break;
    const int cards = static_cast<int>(cardPool.size());
    // One range covers both pools, with its upper end excluded. With 30 cards and 10 rival copies,
    // r runs from 0 to 39 and below 30 means a card, so each entry has a chance of 1 in 40. An
    // empty pool cannot be chosen: with no cards r is never below 0, and with no rivals it is
    // always below the card count.
    const int r = Random::Range(0, cards + static_cast<int>(rivalPool.size()));
    if (r < cards) {
      const int pick = Random::Range(0, cards);
      pack.cardIDs.push_back(cardPool[static_cast<size_t>(pick)]);
      cardPool.erase(cardPool.begin() + pick);
    } else {
      const int pick = Random::Range(0, static_cast<int>(rivalPool.size()));
      User::RivalData& copy = pack.GetOrAddRivalDataCopy(*user, rivalPool[static_cast<size_t>(pick)]);
      // xp is the rival's new total and addedXP this pack's share of it; LoadWithCardPackData
      // deals one card per addedXP.
      ++copy.xp;
      ++copy.addedXP;
      rivalPool.erase(rivalPool.begin() + pick);
    }
  }

  Ref<Dialog> saving(DialogManager::instance ? DialogManager::instance->ShowSavingDialog(false, false) : nullptr);
  // The answer may come after the dialog or the view is gone, so the callback holds both as
  // handles and tests them.
  Ref<OpenCardPackView> self(this);
  auto booked = [self, saving](bool success, const User::CardPackData& opened) {
    if (saving) saving->Close();
    if (self) self->Booked(success, opened);
  };
  // No backend counts as a failed booking, which brings the pack button back through Load.
  if (BackendClient::instance) BackendClient::instance->OpenCardPack(pack, booked);
  else booked(false, pack);
}

// Deals the pack as the backend hands it back, not the local draw, so it can also show recycled
// cards, which OpenCardPack never fills in.
void OpenCardPackView::Booked(bool success, const User::CardPackData& opened) {
  if (!gameObject().activeInHierarchy()) return;  // left meanwhile: the profile has the pack
  if (!success) {
    Load();  // nothing was spent
    return;
  }
  PlayBurst();
  Play(&AudioManager::clipPoints);
  LoadWithCardPackData(opened);
}

void OpenCardPackView::PlayBurst() {
  if (burstTemplate.empty()) return;
  SceneObject* burst = runtime().Instantiate(burstTemplate, &gameObject());
  burst->SetLocalPosition(openCardPackButton ? openCardPackButton->localPosition() : Vec2{0, 0});
  ParticleEffect* effect = burst->GetComponent<ParticleEffect>();
  if (effect) effect->Play();
  Ref<SceneObject> made(burst);
  // The burst stays for twice the effect's duration, 3 seconds for an effect of 1.5, or 2 seconds
  // when the template has no effect. It is a child of the view and may go first, hence the handle.
  Invoke(2 * (effect ? effect->duration : 1), [made] {
    if (made) made->runtime().Destroy(made.Get());
  });
}

// ---- the deal ----------------------------------------------------------------------------------

void OpenCardPackView::LoadWithCardPackData(const User::CardPackData& pack) {
  currentCardPackData = pack;
  // Comes before any item is added: it empties the lists and the rival counts that the loops below
  // fill.
  ReleaseCards();
  Show(doneButton, false);
  handleClicksOnBacks = false;
  for (const std::string& id : pack.cardIDs) AddCardToView(id);
  for (const std::string& id : pack.recycledCardIDs) AddCardToView(id);
  GameData* data = GameData::instance;
  for (const User::RivalData& rival : pack.rivalDatas) {
    for (int i = 0; i < rival.addedXP; ++i) {
      AddRivalCardToView(rival.rivalID);
      AddOrUpdateDictionary(notifiedRivalXP, rival.rivalID, 1);
    }
    // Copies beyond the rival's full experience came as science: each carries its gain.
    for (int i = 0; i < rival.excessXP; ++i) {
      RivalCard* card = AddRivalCardToView(rival.rivalID);
      if (!card) continue;
      // Adds 0 because this copy raised no experience; counting it would shift the levels reported
      // in HandleRivalCardClick.
      AddOrUpdateDictionary(notifiedRivalXP, rival.rivalID, 0);
      const int gain = data ? MetagameManager::ScienceGain(data->GetRarityOfRivalID(rival.rivalID)) : 0;
      if (CardEffects* effects = card->GetComponent<CardEffects>()) {
        effects->AddScienceStat(gain, true, true, false, std::nullopt);
        pendingScienceToAdd += gain;
      }
    }
  }
  // Face down, each item showing the back of its rarity.
  for (const Ref<SceneObject>& item : openCardPackViewCards) {
    CardEffects* effects = item ? item->GetComponent<CardEffects>() : nullptr;
    if (!effects) {
      LogError::Log("OpenCardPackView cardEffects missing", false);
      continue;
    }
    // Items with neither component, or rivals without game data, keep the common back.
    RarityEnum rarity = RarityEnum::RARITY_COMMON_CARD;
    if (Card* card = item->GetComponent<Card>()) rarity = card->rarity;
    else if (RivalCard* rivalCard = item->GetComponent<RivalCard>(); rivalCard && data)
      rarity = data->GetRarityOfRivalID(rivalCard->rivalID);
    effects->SetCardBackImageActive(true, "cardBack" + MetagameManager::RarityToString(rarity), std::nullopt);
  }
  RefreshUI();
  // Without the shuffle the places would give the contents away, since cards are added before
  // rivals and item i goes to place i.
  GameEngine::Shuffle(openCardPackViewCards, false);
  // The profile already includes the science of the extra copies, so the counter starts lower and
  // climbs as they are turned. With 500 in the profile and two copies worth 20 each, it shows 460,
  // then 480, then 500.
  if (User* user = Profile(); user && totalScienceStat) totalScienceStat->Set(nullptr, user->science - pendingScienceToAdd);

  // Items beyond the last place are logged and get no move, as the deal stops at the shorter list.
  if (openCardPackViewCards.size() > targetLocationObjects.size())
    LogError::Log("OpenCardPackView " + std::to_string(openCardPackViewCards.size()) + " items for " +
                      std::to_string(targetLocationObjects.size()) + " places",
                  false);
  PendingAction* root = AnimationManager::GetNewRootAction();
  // Copies, because turning cards over or leaving changes the member lists while the queued steps
  // still need the items in dealt order.
  std::vector<Ref<SceneObject>> items = openCardPackViewCards;
  std::vector<Ref<SceneObject>> places = targetLocationObjects;
  Ref<OpenCardPackView> self(this);
  // An item given back meanwhile (the player left) is no longer the view's child and stays still.
  Ref<SceneObject> here(&gameObject());
  auto stillHere = [here](const Ref<SceneObject>& item) { return item && here && item->parent() == here.Get(); };
  AnimationManager::AddAction(
      [items, places, stillHere](PendingAction* node) {
        for (size_t i = 0; i < items.size() && i < places.size(); ++i) {
          if (!stillHere(items[i]) || !places[i]) continue;
          TweenPtr move = Tweens::Move(items[i].Get(), places[i]->position(), kDealSeconds);
          // All items share one delay, so they land together 0.75 seconds after this step begins;
          // InBack pulls each back a little before it flies.
          move->SetDelay(kDealDelay).SetEase(EaseType::InBack, kDealOvershoot);
          AnimationManager::AddTween(move, node);
        }
      },
      root, true);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        // From here on the two click handlers accept cards; before this they return at once.
        if (self) self->handleClicksOnBacks = true;
      },
      root);
  AnimationManager::AddAction(
      [items, stillHere](PendingAction*) {
        for (const Ref<SceneObject>& item : items)
          if (stillHere(item)) Tweens::PunchPosition(item.Get(), {0, 1}, kPunchSeconds, 10, 1);
      },
      root);
}

void OpenCardPackView::AddCardToView(const std::string& cardID) {
  GameData* data = GameData::instance;
  // An unknown ID is left out, and the pack shows one item fewer.
  if (!data || !data->IsValidCardID(cardID)) return;
  Card* card = data->CreateCard(cardID);
  // Being a child of the view is what stillHere tests, so a card given back drops out of the deal.
  card->gameObject().SetParent(&gameObject(), false);
  card->gameObject().SetLocalPosition({0, 0});
  card->gameObject().localScale = kItemScale;
  card->gameObject().SetActive(true);
  openCardPackViewCards.emplace_back(&card->gameObject());
  card->RefreshUI(nullptr);
}

// Returns null without a metagame manager. The rival card is created for this view alone, so
// ReleaseCards destroys it where it would release a Card.
RivalCard* OpenCardPackView::AddRivalCardToView(const std::string& rivalID) {
  MetagameManager* metagame = MetagameManager::instance;
  if (!metagame) return nullptr;
  SceneObject* object = metagame->CreateRivalCard(rivalID, &gameObject());
  object->localScale = kItemScale;
  openCardPackViewCards.emplace_back(object);
  RivalCard* card = object->GetComponent<RivalCard>();
  card->tooltipOverride = RIVAL_CARD_TOOLTIP;
  card->RefreshUI(nullptr);
  return card;
}

void OpenCardPackView::AddOrUpdateDictionary(std::map<std::string, int>& map, const std::string& key, int value) {
  // A missing key starts at 0, so the first call for a rival stores the value and later calls add
  // to it.
  map[key] += value;
}

void OpenCardPackView::RefreshUI() {
  for (const Ref<SceneObject>& item : openCardPackViewCards)
    if (Card* card = item ? item->GetComponent<Card>() : nullptr) card->RefreshUI(nullptr);
  RefreshCardPacksLeftText();
}

// ---- turning over ------------------------------------------------------------------------------

void OpenCardPackView::HandleCardClick(Card& card) {
  CardEffects* effects = card.GetComponent<CardEffects>();
  // The back doubles as the "not yet turned" mark: a second click finds it gone, and the card is
  // counted once.
  if (!handleClicksOnBacks || !effects || !effects->IsCardBackImageActive()) return;
  TurnOver(card.gameObject(), effects);
  card.RefreshUI(nullptr);
  Ref<CardEffects> later(effects);
  // The burst follows a tenth of a second after the turn, and the card may be gone by then.
  // DoneCard below does not wait for it.
  Invoke(kExplodeDelay, [later] {
    if (!later) return;
    later->Explode();
    later->GlowBurst(false);
  });
  DoneCard(card.gameObject());
}

void OpenCardPackView::HandleRivalCardClick(RivalCard& rivalCard) {
  CardEffects* effects = rivalCard.GetComponent<CardEffects>();
  if (!handleClicksOnBacks || !effects || !effects->IsCardBackImageActive()) return;
  TurnOver(rivalCard.gameObject(), effects);
  rivalCard.RefreshUI();
  effects->Explode();
  effects->GlowBurst(false);
  DoneCard(rivalCard.gameObject());
  // Only copies beyond full experience carry a science stat; they send their science to the total
  // and have no level to report.
  if (effects->GetScienceStat()) {
    AnimateScienceStat(*effects);
    return;
  }
  // The i-th copy turned over reports the experience after i copies of this pack.
  User* user = Profile();
  if (!user || !MetagameManager::instance) return;
  const std::string& rivalID = rivalCard.GetRivalID();
  int& notYetTurned = notifiedRivalXP[rivalID];
  // The profile already counts the whole pack, so the copies still face down are taken off again.
  // A rival raised from 4 to 7 by three copies reports 7-3+1=5, then 7-2+1=6, then 7-1+1=7. This
  // relies on the count being lowered after the call, not before.
  MetagameManager::instance->ShowRivalLevelUpIfNecessary(rivalID, user->GetRivalXP(rivalID) - notYetTurned + 1);
  --notYetTurned;
}

void OpenCardPackView::TurnOver(SceneObject& item, CardEffects* effects) {
  effects->SetCardBackImageActive(false, "", std::nullopt);
  // The height passed is 10 above the item's present place: from local y -40 it is -30.
  effects->StartFloating(item.localPosition().y + kFloatHeight);
}

void OpenCardPackView::DoneCard(SceneObject& item) {
  Play(&AudioManager::clipThump2);
  auto it = std::find_if(openCardPackViewCards.begin(), openCardPackViewCards.end(),
                         [&item](const Ref<SceneObject>& held) { return held.Get() == &item; });
  // An item that is not waiting in the open list changes nothing, so it cannot bring up the done
  // button.
  if (it == openCardPackViewCards.end()) return;
  // Turned items stay listed so that ReleaseCards can give them back; the copy has to be made
  // before erase invalidates the iterator.
  doneCardPackViewCards.push_back(*it);
  openCardPackViewCards.erase(it);
  if (openCardPackViewCards.empty()) Show(doneButton, true);
}

void OpenCardPackView::AnimateScienceStat(CardEffects& cardEffects) {
  Stat* stat = cardEffects.GetScienceStat();
  if (!stat) return;
  cardEffects.scienceCostStat.Reset();  // the flight owns it now
  // Read now, since the stat belongs to the flight afterwards and the later step needs only the
  // number.
  const int value = stat->amount();
  PendingAction* root = AnimationManager::GetNewRootAction();
  const Vec2 from = stat->gameObject().position();
  // Without a total on screen the icon flies to where it already is.
  const Vec2 to = totalScienceStat ? totalScienceStat->gameObject().position() : from;
  FlyingIconManager::FlyIcon(root, stat, from, to, 0, AnimationManager::MOVE_DURATION(), nullptr);
  Ref<Stat> total(totalScienceStat.Get());
  AnimationManager::AddAction(
      [total, value](PendingAction* node) {
        if (!total) return;
        total->Add(node, value);
        total->Pop(node);
      },
      root);
  // Lowered as the flight is queued, not when it lands, so the field holds the science of the
  // copies still face down.
  pendingScienceToAdd -= value;
}

// ---- leaving -----------------------------------------------------------------------------------

void OpenCardPackView::OnDoneButtonClicked() {
  Play(&AudioManager::clipPoints);
  ReleaseCards();
  User* user = Profile();
  // With packs left the view stays open and Load offers the next one; with none left, or no
  // profile, it closes.
  if (!user || user->cardPacks < 1) CloseCardPackView();
  else Load();
}

void OpenCardPackView::OnBackButtonClicked() {
  ReleaseCards();
  CloseCardPackView();
}

// Every way out of the view (back, done, the back key) gives the items back and stops the bobbing.
void OpenCardPackView::OnDisable() {
  ReleaseCards();
  if (cardPackTween) cardPackTween->Kill();
  cardPackTween.reset();
}

void OpenCardPackView::CloseCardPackView() {
  if (cardPackTween) cardPackTween->Kill();
  cardPackTween.reset();
  if (MainMenuManager::instance) MainMenuManager::instance->MainMenu();
}

// Gives back both the face-down and the turned items. The lists end up empty, so a second run, as
// when back is followed by OnDisable, finds nothing to do.
void OpenCardPackView::ReleaseCards() {
  for (auto* list : {&openCardPackViewCards, &doneCardPackViewCards}) {
    for (const Ref<SceneObject>& item : *list) {
      if (!item) continue;
      if (CardEffects* effects = item->GetComponent<CardEffects>()) effects->StopFloating();
      // Running tweens and floating must stop before the item is handed on, or they would go on
      // moving a card that is no longer this view's.
      Tweens::KillTweensOf(item.Get());
      if (Card* card = item->GetComponent<Card>()) {
        // Undoes kItemScale, because a released card lives on outside this view.
        item->localScale = {1, 1};
        card->Release();
      }
      else runtime().Destroy(item.Get());
    }
    list->clear();
  }
  // Counts add up, so a leftover would spoil the next pack: two unturned copies left behind would
  // make its reports for that rival two too low.
  notifiedRivalXP.clear();
}

// ---- developer commands ------------------------------------------------------------------------

void OpenCardPackView::CheatRivalPack() {
  User* user = Profile();
  if (!user || !MainMenuManager::instance) return;
  // Opened first, so that the button states set below come after whatever opening the view shows.
  MainMenuManager::instance->OpenCardPackView();
  Show(openCardPackButton, false);
  Show(storeButton, false);
  Show(statusTextObject, false);
  Show(doneButton, false);
  Show(backButton, true);
  PlayBurst();
  User::CardPackData pack;
  pack.science = user->science;
  User::RivalData& lorenzo = pack.GetOrAddRivalDataCopy(*user, "lorenzo");
  const int gain = GameData::instance ? MetagameManager::ScienceGain(GameData::instance->GetRarityOfRivalID("lorenzo")) : 0;
  for (int i = 0; i < ITEMS_PER_PACK; ++i) {
    // Copies that no longer fit turn into science. With three items and lorenzo one short of the
    // maximum, addedXP ends at 1, excessXP at 2, and pack.science grows by two gains.
    if (lorenzo.xp < MetagameManager::maxRivalXP()) {
      ++lorenzo.xp;
      ++lorenzo.addedXP;
    } else {
      pack.science += gain;
      ++lorenzo.excessXP;
    }
  }
  Ref<OpenCardPackView> self(this);
  if (BackendClient::instance)
    BackendClient::instance->OpenCardPack(pack, [self](bool success, const User::CardPackData& opened) {
      if (!self) return;
      // Only a booked pack is shown as gained.
      if (success) self->LoadWithCardPackData(opened);
      else self->Load();
    });
}

// Draws by the drop table instead of OpenCardPack's pools, so duplicates occur and become science.
// It neither checks nor lowers the number of packs and deals nothing on screen.
void OpenCardPackView::CheatGetAndOpenManyCardPacks(int packsToSimulate) {
  User* user = Profile();
  GameData* data = GameData::instance;
  BackendClient* backend = BackendClient::instance;
  if (!user || !data || !backend) return;
  std::map<std::string, int> gains;
  for (const Rival& rival : data->rivals) gains[rival.rivalID] = 0;
  int science = 0;
  for (int i = 0; i < ITEMS_PER_PACK * packsToSimulate; ++i) {
    const RarityEnum rarity = MetagameManager::GetRandomCardDrop();
    if (rarity != RarityEnum::RARITY_RARE_RIVAL && rarity != RarityEnum::RARITY_EPIC_RIVAL) {
      const std::string id = data->GetRandomCardIDOfRarity(rarity, true);
      // No card of that rarity: the drop is lost, with neither a card nor science.
      if (id.empty()) continue;
      if (std::find(user->unlockedCards().begin(), user->unlockedCards().end(), id) != user->unlockedCards().end()) {
        science += MetagameManager::ScienceGain(rarity);
      } else {
        std::vector<std::string> cards = user->unlockedCards();
        cards.push_back(id);
        // Stored at once, so a repeat of this card later in the run is found above and pays
        // science.
        user->SetUnlockedCardsWithoutSavingLocally(std::move(cards));
      }
      continue;
    }
    const std::string id = data->GetRandomRivalIDOfRarity(rarity);
    if (id.empty()) continue;
    // Profile experience stays put during the run, so the tally has to be added in. At 3 with a
    // tally of 1 and a maximum of 5, this drop still fits and the next becomes science.
    if (user->GetRivalXP(id) + gains[id] < MetagameManager::maxRivalXP()) ++gains[id];
    else science += MetagameManager::ScienceGain(rarity);
  }
  Ref<MainMenuManager> menu(MainMenuManager::instance.get());
  // The rival records are raised and sent from the science reply. The callback keeps its own copy
  // of the tally, as this function has returned by then, and a handle to the menu, which may be
  // gone.
  backend->AddScience(science, "cheat", "cheat", [menu, gains](bool) {
    BackendClient* client = BackendClient::instance;
    if (!menu || !client) return;
    // The tally was seeded with every rival, so those that gained 0 are sent as well.
    for (const auto& [rivalID, gain] : gains) {
      User::RivalData& record = menu->user.GetRivalData(rivalID);
      record.xp += gain;
      client->SetRivalData(rivalID, record, 0, nullptr, true, false);
    }
  });
}

}  // namespace korvath
