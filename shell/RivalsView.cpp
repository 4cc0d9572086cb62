/*
 * Runs the rival screen, building the current rival's pinned cards from the profile and, once one
 * of them is selected, the list of cards that fit its slot. currentRivalID and cardToReplace are
 * the shared state: the rebuilding methods read them, so they have to be set or cleared first.
 * HandleCardClick receives clicks on both kinds of card, changes the selection or writes a swap
 * into the profile, and marks the record dirty. Hiding the view sends the marked records.
 */
#include "shell/RivalsView.h"

#include <algorithm>
#include <tuple>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "metagame/MetagameManager.h"
#include "metagame/RivalFace.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/FilterButton.h"
#include "presentation/GameScrollbar.h"
#include "presentation/IconInText.h"
#include "scripted/Tutorial.h"
#include "services/BackendClient.h"
#include "shell/LockedRivalSlot.h"
#include "shell/MainMenuManager.h"
#include "shell/ViewCardSeams.h"

namespace korvath {
namespace {

// Needs a live MainMenuManager, since the instance is dereferenced without a test.
User& Profile() { return MainMenuManager::instance->user; }

// Null while there is no GameData, so a non-null result also tells the caller that
// GameData::instance can be used.
const Rival* FindRival(const std::string& rivalID) {
  return GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
}

void Show(const Ref<Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

}  // namespace

void RivalsView::Awake() {
  Ref<RivalsView> self(this);
  // The hook holds a Ref and tests it on every click, because it can be called after the view is
  // gone.
  HookViewIntoCardSeams(gameObject(), CardView::RIVALS, [self](Card& card) {
    if (self) self->HandleCardClick(card);
  });
  // Installed only while the seam is empty. The function captures nothing from the view and looks
  // up the manager and the profile's current rival on every call, so it doesn't depend on this
  // view staying alive.
  if (!CardSeams::pinnedForSelectedRival)
    CardSeams::pinnedForSelectedRival = [](const std::string& cardID) {
      if (!MainMenuManager::instance) return false;
      User& user = MainMenuManager::instance->user;
      const User::RivalData* rival = user.FindRivalData(user.rivalID());
      return rival && std::find(rival->pinnedCards.begin(), rival->pinnedCards.end(), cardID) != rival->pinnedCards.end();
    };
}

// Each time the view is hidden: no selection, no list, and the changed pin lists to the backend.
void RivalsView::OnDisable() {
  // The selection has to go first: with cardToReplace empty, LoadCardsForSlot releases the listed
  // cards and returns before it needs the profile.
  UnselectPinnedCard();
  LoadCardsForSlot();
  SendDirtyRivals();
}

// A record whose send fails is marked again, so that the next time the view is left sends it.
void RivalsView::SendDirtyRivals() {
  if (!MainMenuManager::instance || !BackendClient::instance) return;
  for (User::RivalData& rival : Profile().unlockedRivals) {
    if (!rival.dirty) continue;
    // Cleared before the send, because the callback may run before SetRivalData returns and
    // clearing afterwards would wipe the mark a failure has just set. A pin change made while the
    // send is under way sets the mark again, and a success leaves it alone.
    rival.dirty = false;
    std::string id = rival.rivalID;
    // The callback finds the record again by its ID, as a reference into unlockedRivals could be
    // stale when the answer comes.
    BackendClient::instance->SetRivalData(id, rival, 0, [id](bool success) {
      if (!success && MainMenuManager::instance) MainMenuManager::instance->user.GetRivalData(id).dirty = true;
    }, false, true);
  }
}

void RivalsView::Load() {
  UnselectPinnedCard();
  currentRivalID = Profile().rivalID();  // the table's first rival, stored, when none is

  // The buttons are made once: on later loads the parent already has children and the existing
  // buttons are reused.
  if (filterButtonsParent && filterButtonsParent->ChildCount() == 0 && GameData::instance) {
    Ref<RivalsView> self(this);
    for (const Rival& rival : GameData::instance->rivals) {
      SceneObject* object = runtime().Instantiate(rivalButtonTemplate, filterButtonsParent.Get());
      auto* button = object->GetComponent<FilterButton>();
      button->Init(rival.rivalID, rival.rivalName, Rival::RivalIDToSpriteKey(rival.rivalID),
                   "rivalCardBorder" + MetagameManager::RarityToString(rival.rarity),
                   [self](const std::any& data) {
                     const Rival* clicked = FindRival(std::any_cast<std::string>(data));
                     if (self && clicked) self->HandleFilterButtonClick(*clicked);
                   },
                   true);
      if (auto* face = object->GetComponentInChildren<RivalFace>(true)) face->rivalID = rival.rivalID;
      filterButtons.emplace_back(button);
    }
  }
  RefreshButtons();
  // The list counts as one column here, so a button's row is its place among its siblings.
  for (const Ref<FilterButton>& button : filterButtons)
    if (button && std::any_cast<std::string>(button->customData) == currentRivalID && filterButtonsScroll)
      CenterToItem(*filterButtonsScroll, button->gameObject(), 1);

  // Descriptions and panels are created on the first load and kept for later ones, whichever rival
  // is chosen.
  for (size_t i = 0; i < 3; ++i) {
    if (!slotDescriptions[i] && slotDescriptionsParent)
      slotDescriptions[i] =
          runtime().Instantiate(slotDescriptionTemplate, slotDescriptionsParent.Get())->GetComponentInChildren<Text>();
    if (!lockedSlots[i] && lockedSlotsParent) {
      // Each panel in its slot's place when the scene gives one.
      SceneObject* place = static_cast<int>(i) < lockedSlotsParent->ChildCount() ? lockedSlotsParent->GetChild(static_cast<int>(i))
                                                                                : lockedSlotsParent.Get();
      SceneObject* panel = runtime().Instantiate(lockedSlotTemplate, place);
      // Hidden until UpdatePinnedCards has compared the slot with the number of pinned cards.
      panel->SetActive(false);
      lockedSlots[i] = panel->GetComponent<LockedRivalSlot>();
    }
  }
  if (clickToSelectText)
    clickToSelectText->text = "<color=#8ACEFFFF>" + Tutorial::GetTapOrClickText(true, false) +
                              " a card above</color> to replace it with a new one.\nRivals can bring in up to 3 "
                              "guaranteed cards.";
  // Comes last because it fills the descriptions and panels created above.
  UpdatePinnedCards();
}

void RivalsView::HandleFilterButtonClick(const Rival& rival) {
  // The new ID is stored before the rebuilds, which read it. As the selection is cleared too,
  // LoadCardsForSlot just empties the old rival's list and brings the story back.
  currentRivalID = rival.rivalID;
  Profile().SetRivalID(currentRivalID);
  UnselectPinnedCard();
  UpdatePinnedCards();
  LoadCardsForSlot();
  RefreshButtons();
}

void RivalsView::RefreshButtons() {
  for (const Ref<FilterButton>& button : filterButtons) {
    if (!button) continue;
    // customData has to hold a std::string, the rival's ID; std::any_cast throws on any other
    // content.
    if (std::any_cast<std::string>(button->customData) == currentRivalID) FilterButton::selected = button.Get();
    button->RefreshUI(false);
  }
}

// Rebuilds the pinned cards from the profile instead of patching them. The old Card objects are
// released, so a caller that wants to keep a selection must point cardToReplace at one of the new
// cards, as HandleCardClick does.
void RivalsView::UpdatePinnedCards() {
  ReleaseAll(pinnedCards);
  const Rival* rival = FindRival(currentRivalID);
  if (!rival) return;
  for (const std::string& id : Profile().GetPinnedCardsForRival(currentRivalID, true)) {
    Card* card = GameData::instance->CreateCard(id);
    card->gameObject().SetParent(pinnedCardsParent.Get(), false);
    card->gameObject().SetLocalPosition({0, 0});
    card->gameObject().SetActive(true);
    pinnedCards.emplace_back(card);
  }
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>(true);
  for (size_t i = 0; i < 3; ++i) {
    if (Text* text = slotDescriptions[i].Get()) {
      // A rival with fewer than three slots gets an empty text for the rest.
      text->text = i < rival->slots.size() ? rival->slots[i].GetDescription() : "";
      if (auto* icons = text->GetComponent<IconInText>()) icons->Init(canvas, nullptr, true);
    }
    if (LockedRivalSlot* panel = lockedSlots[i].Get()) {
      // Pinned cards fill the slots from 0 without gaps, so the count decides: with two cards,
      // slots 0 and 1 are open and slot 2 shows its panel.
      bool locked = i >= pinnedCards.size();
      panel->gameObject().SetActive(locked);
      if (locked) panel->SetupLockedSlot(currentRivalID, static_cast<int>(i));
    }
  }
  RefreshUI();
}

void RivalsView::LoadCardsForSlot() {
  ReleaseAll(currentTypeCards);
  // The state without a list is set up first, so every early return below leaves the hint and
  // story showing and the scrollbar hidden.
  Show(clickToSelectText, true);
  Show(storyText, true);
  if (cardsScrollbar) cardsScrollbar->gameObject().SetActive(false);
  const Rival* rival = FindRival(currentRivalID);
  if (!rival || !cardToReplace || !GameData::instance) return;
  const std::vector<std::string>& pins = Profile().GetRivalData(currentRivalID).pinnedCards;
  auto pinned = std::find(pins.begin(), pins.end(), cardToReplace->cardID);
  if (pinned == pins.end()) return;
  // The position in the pin list is the slot number: a selected card that stands second in pins
  // gives slot 1, and the candidates are tested against slots[1].
  size_t slot = static_cast<size_t>(pinned - pins.begin());
  if (slot >= rival->slots.size()) return;

  const GameData& data = *GameData::instance;
  const std::vector<std::string>& owned = Profile().unlockedCards();
  std::vector<std::string> fitting;
  for (const std::string& id : data.allDraftableCardIDs) {
    // Starter cards count as unlocked without being in the owned list.
    bool unlocked = data.GetCardRarity(id) == RarityEnum::RARITY_STARTER_CARD ||
                    std::find(owned.begin(), owned.end(), id) != owned.end() || MetagameManager::AllCardsUnlocked();
    if (unlocked && rival->slots[slot].IsCardEligible(id)) fitting.push_back(id);
  }
  for (const std::string& id : fitting) currentTypeCards.emplace_back(data.CreateCard(id));
  // By phase, then by total cost (gold and resources), then by id.
  auto key = [](const Ref<Card>& card) {
    // Tuples compare from left to right, so cost matters only within a phase. A card with 3 gold
    // and two resource entries sorts as 5, and the ID settles ties to keep the order stable
    // between loads.
    return std::tuple(static_cast<int>(card->phase), card->goldCost() + static_cast<int>(card->resourceCosts().size()),
                      card->cardID);
  };
  std::sort(currentTypeCards.begin(), currentTypeCards.end(),
            [&key](const Ref<Card>& a, const Ref<Card>& b) { return key(a) < key(b); });
  // Parenting waits for the sort, so the cards join the grid in sorted order.
  for (const Ref<Card>& card : currentTypeCards) AddCardToGrid(*allCardsGrid, *card);
  Show(clickToSelectText, false);
  Show(storyText, false);
  if (cardsScrollbar) {
    cardsScrollbar->gameObject().SetActive(true);
    cardsScrollbar->ScrollToTop();
  }
}

void RivalsView::HandleCardClick(Card& card) {
  // Compared by address, not by cardID, because the list can hold another Card object with the
  // same ID as a pinned one.
  auto isPinned = std::find_if(pinnedCards.begin(), pinnedCards.end(), [&card](const Ref<Card>& c) { return c.Get() == &card; });
  if (isPinned != pinnedCards.end()) {
    // Read before UnselectPinnedCard empties cardToReplace. A second click on the selected card
    // thus only unselects it, and the reload below then closes the list.
    bool wasSelected = cardToReplace.Get() == &card;
    UnselectPinnedCard();
    if (!wasSelected) {
      cardToReplace = &card;
      if (slotGlow) {
        slotGlow->gameObject().SetActive(true);
        Vec2 at = slotGlow->gameObject().localPosition();
        slotGlow->gameObject().SetLocalPosition({card.gameObject().localPosition().x, at.y});
      }
    }
    LoadCardsForSlot();
    return;
  }
  if (!cardToReplace) return;
  User& user = Profile();
  const std::vector<std::string>& pins = user.GetRivalData(currentRivalID).pinnedCards;
  // A card already pinned for this rival is refused, so no ID stands in two slots.
  if (std::find(pins.begin(), pins.end(), card.cardID) != pins.end()) return;
  // A swap takes the old card out before it pins the new one, so the slot limit never refuses it.
  int index = user.RemovePinnedCard(currentRivalID, cardToReplace->cardID);
  // The index from the removal is passed on so that the new card takes the old one's place; slot
  // rules depend on that position.
  user.PinRivalCard(currentRivalID, card.cardID, index);
  user.GetRivalData(currentRivalID).dirty = true;
  std::string pinnedID = card.cardID;
  UpdatePinnedCards();
  // The rebuild released the card that was selected, so the selection moves to the new object in
  // the same slot. The list stays open and another card can be swapped in at once.
  for (const Ref<Card>& pinned : pinnedCards)
    if (pinned && pinned->cardID == pinnedID) cardToReplace = pinned;
}

// Leaves currentTypeCards alone; LoadCardsForSlot has to follow where the listed cards should go
// too.
void RivalsView::UnselectPinnedCard() {
  if (cardsScrollbar) cardsScrollbar->gameObject().SetActive(false);
  if (slotGlow) slotGlow->gameObject().SetActive(false);
  cardToReplace.Reset();
}

void RivalsView::AddCardToGrid(SceneObject& grid, Card& card) {
  card.gameObject().SetParent(&grid, false);
  card.gameObject().SetLocalPosition({0, 0});
  card.gameObject().SetActive(true);
  card.RefreshUI(nullptr);
}

void RivalsView::RefreshUI() {
  for (const Ref<Card>& card : currentTypeCards)
    if (card) card->RefreshUI(nullptr);
  for (const Ref<Card>& card : pinnedCards)
    if (card) card->RefreshUI(nullptr);
  const Rival* rival = FindRival(currentRivalID);
  if (descriptionText) descriptionText->text = rival ? rival->rivalName + ", " + rival->description : "";
  if (storyText) storyText->text = rival ? rival->story : "";
}

// Each card is released before its reference is dropped, and the vector is left empty for the next
// rebuild.
void RivalsView::ReleaseAll(std::vector<Ref<Card>>& cards) {
  for (const Ref<Card>& card : cards)
    if (card) card->Release();
  cards.clear();
}

Continuation RivalsView::CenterToItem(ScrollRect& scrollView, SceneObject& item, int numColumns) {
  Ref<ScrollRect> scroll(&scrollView);
  Ref<SceneObject> target(&item);
  // Runs later, so both objects and the item's parent are tested again at that point.
  return EndOfFrame([scroll, target, numColumns] {
    if (!scroll || !target || !target->parent()) return;
    SceneObject& content = *target->parent();
    int rows = (content.ChildCount() + numColumns - 1) / std::max(1, numColumns);
    // A single row needs no scrolling and would make the divisor below zero.
    if (rows <= 1) return;
    int row = target->GetSiblingIndex() / std::max(1, numColumns);
    // Position 1 is the top and 0 the bottom. With seven buttons in one column, the button at
    // index 3 gives 1 - 3/6 = 0.5, the middle.
    scroll->SetVerticalNormalizedPosition(1 - static_cast<float>(row) / static_cast<float>(rows - 1));
  });
}

}  // namespace korvath
