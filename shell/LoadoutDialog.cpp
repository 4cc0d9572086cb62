/*
 * Lets the player pick one rival, or two, before a match and shows what that choice brings along.
 * Show fetches the kept dialog, stores the callback and calls Load, which settles the current
 * rivals, builds missing widgets once and then fills them. Clicks on a rival button change the
 * choice and refresh the cards and buttons. Play checks that the chosen rivals are unlocked, hides
 * the dialog and runs the callback; Cancel hides it without the callback. Pinned cards are pooled
 * and go back at each refresh and when hiding.
 */
#include "shell/LoadoutDialog.h"

#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Rival.h"
#include "cards/Stat.h"
#include "engine/LogError.h"
#include "metagame/MetagameManager.h"
#include "metagame/RivalCard.h"
#include "metagame/RivalFace.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/FilterButton.h"
#include "presentation/GameScrollbar.h"
#include "presentation/SpriteReferences.h"
#include "shell/MainMenuManager.h"
#include "shell/RivalPins.h"
#include "shell/ZimbrelPromo.h"

namespace korvath {
namespace {

User* Profile() { return MainMenuManager::instance ? &MainMenuManager::instance->user : nullptr; }

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// For widgets the owning scene object is switched. A reference to a SceneObject itself picks the
// plain overload above, which C++ prefers over a template.
template <class W>
void SetShown(const Ref<W>& widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}

// The pointer form of any_cast gives null rather than throwing when the data holds another type.
// The stored pointers lead into GameData's rival list, so the buttons rely on that list staying in
// place.
const Rival* RivalOf(const std::any& data) {
  const Rival* const* rival = std::any_cast<const Rival*>(&data);
  return rival ? *rival : nullptr;
}

}  // namespace

void LoadoutDialog::Show(std::function<void()> onComplete, bool selectTwoRivals) {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return;
  LoadoutDialog* loadout = dialogs->KeptDialog<LoadoutDialog>(TEMPLATE, dialogs->dialogsParent.Get());
  if (!loadout) {
    LogError::Log("the loadout dialog template has no LoadoutDialog", false);
    return;
  }
  loadout->gameObject().SetActive(true);
  loadout->gameObject().SetAsLastSibling();
  // Each Show replaces the callback of the one before, so Play runs the latest caller's.
  loadout->onComplete = std::move(onComplete);
  loadout->Load(selectTwoRivals);
}

LoadoutDialog* LoadoutDialog::Find() {
  return DialogManager::instance ? DialogManager::instance->FindKeptDialog<LoadoutDialog>(TEMPLATE) : nullptr;
}

bool LoadoutDialog::FullForm() const {
  User* user = Profile();
  return user && user->HasFlag(User::USERFLAG_FULL_LOADOUT);
}

void LoadoutDialog::Load(bool twoRivals) {
  User* user = Profile();
  GameData* data = GameData::instance;
  // The fallbacks below take the first rival, so an empty list has to stop here.
  if (!user || !data || data->rivals.empty()) return;
  const bool full = FullForm();
  selectTwoRivals = twoRivals;
  // Pins changed elsewhere and not yet booked go out again before the match.
  RivalPins::SaveDirty(*user);

  currentRivalID = user->rivalID();
  // A profile with no rival, or one whose rival has no unlocked slot, is moved to the first rival,
  // and the profile is updated to match.
  if (currentRivalID.empty() || user->GetSlotsUnlockedForRival(currentRivalID) < 1) {
    currentRivalID = data->rivals.front().rivalID;
    user->SetRivalID(currentRivalID);
  }
  if (selectTwoRivals) {
    // The first click after opening changes the first rival. The second starts as the list's
    // second entry, or as the only one when there is just one.
    changeRival2 = false;
    currentRivalID2 = data->rivals[data->rivals.size() > 1 ? 1 : 0].rivalID;
  }

  // Children under the parent mean the buttons were built at an earlier show; from then on they
  // are only refreshed.
  if (filterButtonsParent && filterButtonsParent->ChildCount() == 0) {
    Ref<LoadoutDialog> self(this);
    for (const Rival& rival : data->rivals) {
      SceneObject* object = runtime().Instantiate(rivalButtonTemplate, filterButtonsParent.Get());
      FilterButton* button = object->GetComponent<FilterButton>();
      if (!button) continue;
      button->Init(&rival, rival.rivalName, Rival::RivalIDToSpriteKey(rival.rivalID),
                   "rivalCardFrame" + MetagameManager::RarityToString(rival.rarity),
                   [self](const std::any& selected) {
                     if (self) self->HandleFilterButtonClick(selected);
                   },
                   true);
      if (RivalFace* face = object->GetComponentInChildren<RivalFace>(true)) face->rivalID = rival.rivalID;
      button->RefreshUI(false);
      filterButtons.emplace_back(button);
    }
  }
  // Has to come before the scrolling below, because it sets the FilterButton::selected that the
  // list is centred on.
  RefreshButtons();
  for (const Ref<FilterButton>& button : filterButtons) {
    const Rival* rival = button ? RivalOf(button->customData) : nullptr;
    // The full form with one rival lists every rival, locked ones included; the simple form and
    // the choice of two list only those with an unlocked slot.
    if (rival) button->gameObject().SetActive((full && !selectTwoRivals) || user->GetSlotsUnlockedForRival(rival->rivalID) != 0);
  }
  SceneObject* item = nullptr;
  // The simple form scrolls to the first button, the other forms to the selected one.
  if (!full && !selectTwoRivals)
    item = !filterButtons.empty() && filterButtons.front() ? &filterButtons.front()->gameObject() : nullptr;
  else if (FilterButton* selected = FilterButton::selected)
    item = &selected->gameObject();
  if (item && rivalList) CenterToItem(*rivalList, *item, 1);

  if (statsParent && statsParent->ChildCount() == 0) {
    // Labels are added in the order of ORDERED_TYPES, and UpdateCardTypeCounts pairs them with the
    // types by index.
    for (const std::string& type : Card::ORDERED_TYPES) {
      Stat::AddStat(statsParent.Get(), std::nullopt, SpriteReferences::GetSpriteKeyForType(type), std::nullopt, "",
                    StatSize::SIZE_LARGE);
      if (!labelsParent) continue;
      SceneObject* copy = runtime().Instantiate(textToDuplicateForLabels, labelsParent.Get());
      if (Text* label = copy->GetComponent<Text>()) {
        label->text = "0";
        labels.emplace_back(label);
      }
    }
  }

  // The form: simple, full, or two rivals.
  const bool showStats = full || selectTwoRivals;
  SetShown(statsParent, showStats);
  SetShown(labelsParent, showStats);
  SetShown(statsDescriptionText, showStats);
  SetShown(scrollbar, showStats);
  SetShown(editButton, !selectTwoRivals);
  SetShown(vsText, selectTwoRivals);
  SetShown(lockedSlotsParent, full && !selectTwoRivals);
  SetShown(pinnedCardsParent, !selectTwoRivals);
  SetShown(twoSelectedRivalsParent, selectTwoRivals);
  // The panels start hidden; UpdatePinnedCards decides which of them show.
  if (lockedSlots.empty() && lockedSlotsParent) {
    for (int i = 0; i < NUM_SLOTS; ++i) {
      SceneObject* panel = runtime().Instantiate(lockedSlotTemplate, lockedSlotsParent.Get());
      panel->SetActive(false);
      lockedSlots.emplace_back(panel);
    }
  }
  if (selectTwoRivals && twoSelectedRivalsParent && twoSelectedRivalsParent->ChildCount() == 0)
    for (int i = 0; i < 2; ++i) runtime().Instantiate(rivalCardTemplate, twoSelectedRivalsParent.Get());

  // Both updates fill widgets made above, so they run after the building steps.
  UpdateCardTypeCounts();
  UpdatePinnedCards();

  // The promotion badge, drawn afresh at every show.
  SceneObject* badge = zimbrelParent ? zimbrelParent->GetChild(0) : nullptr;
  if (DrawPromotionBadge() && zimbrelParent && !promotionBadgeTemplate.empty()) {
    if (!badge) badge = runtime().Instantiate(promotionBadgeTemplate, zimbrelParent.Get());
    badge->SetActive(true);
    // It dances again, also when its dialog was opened at an earlier show.
    if (ZimbrelPromo* promo = badge->GetComponent<ZimbrelPromo>()) promo->ShowDancing();
  } else if (badge) {
    badge->SetActive(false);
  }
}

// The profile must be loaded, free of the opt-out flag and past the minimum number of games before
// chance decides. A draw is made only when these hold.
bool LoadoutDialog::DrawPromotionBadge() {
  MainMenuManager* menu = MainMenuManager::instance;
  if (!menu || !menu->user.loaded || menu->user.HasFlag(NO_PROMOTION_FLAG) ||
      !menu->newUserAdjustor.HasCompletedNumGames(PROMOTION_MIN_GAMES))
    return false;
  return Random::value() < PROMOTION_CHANCE;
}

// With two rivals the clicks alternate: A, B, C sets A as first, B as second, then C as first
// again.
void LoadoutDialog::HandleFilterButtonClick(const std::any& selected) {
  const Rival* rival = RivalOf(selected);
  User* user = Profile();
  if (!rival || !user) return;
  if (!selectTwoRivals) {
    currentRivalID = rival->rivalID;
  } else {
    (changeRival2 ? currentRivalID2 : currentRivalID) = rival->rivalID;
    changeRival2 = !changeRival2;
  }
  // The profile holds only the first rival; a click that changes the second writes the same id
  // again.
  user->SetRivalID(currentRivalID);
  UpdatePinnedCards();
  RefreshButtons();
}

// Works in passes: the selected button is found first, then all buttons are redrawn, and the
// second rival's button is redrawn last because the general pass would undo its highlight.
void LoadoutDialog::RefreshButtons() {
  for (const Ref<FilterButton>& button : filterButtons) {
    const Rival* rival = button ? RivalOf(button->customData) : nullptr;
    if (!rival) continue;
    if (rival->rivalID == currentRivalID) FilterButton::selected = button.Get();
  }
  for (const Ref<FilterButton>& button : filterButtons)
    if (button) button->RefreshUI(false);
  if (!selectTwoRivals) return;
  for (const Ref<FilterButton>& button : filterButtons) {
    const Rival* rival = button ? RivalOf(button->customData) : nullptr;
    if (rival && rival->rivalID == currentRivalID2) button->RefreshUI(true);
  }
}

void LoadoutDialog::UpdateCardTypeCounts() {
  User* user = Profile();
  GameData* data = GameData::instance;
  if (!user || !data) return;
  // Starter cards and unlocked cards are counted together: two starters and one unlocked card of a
  // type give 3. An id that occurs twice counts twice.
  std::vector<std::string> collection = data->GetStarterCards();
  collection.insert(collection.end(), user->unlockedCards().begin(), user->unlockedCards().end());
  for (size_t i = 0; i < labels.size() && i < Card::ORDERED_TYPES.size(); ++i) {
    int count = 0;
    for (const std::string& id : collection)
      if (data->GetCardType(id) == Card::ORDERED_TYPES[i]) ++count;
    if (labels[i]) labels[i]->text = std::to_string(count);
  }
}

// Redraws what depends on the chosen rivals: the description, then either the two rival cards or
// the pinned cards with the locked slots. It works on the pools and panels Load has prepared.
void LoadoutDialog::UpdatePinnedCards() {
  User* user = Profile();
  GameData* data = GameData::instance;
  if (!user || !data) return;
  // Comes before the branch for two rivals, so pinned cards from an earlier single choice are
  // returned in that form too.
  ReleaseCards();
  const Rival* rival = data->GetRivalByID(currentRivalID);
  if (descriptionText) descriptionText->text = rival ? rival->description : "";
  if (selectTwoRivals) {
    if (descriptionText) descriptionText->text = "Select TWO Rivals";
    if (!twoSelectedRivalsParent) return;
    const std::string* ids[] = {&currentRivalID, &currentRivalID2};
    // The first child shows the first rival and the second child the second; the child count
    // bounds the loop in case a card couldn't be made.
    for (int i = 0; i < 2 && i < twoSelectedRivalsParent->ChildCount(); ++i)
      if (RivalCard* card = twoSelectedRivalsParent->GetChild(i)->GetComponent<RivalCard>()) {
        card->SetRivalID(*ids[i]);
        card->RefreshUI(nullptr);
      }
    return;
  }
  for (const std::string& id : user->GetPinnedCardsForRival(currentRivalID, true)) {
    // An id the game data doesn't know is skipped, so fewer cards may appear than are pinned.
    if (!data->IsValidCardID(id)) continue;
    Card* card = data->CreateCard(id);
    card->noClick = true;
    card->gameObject().SetParent(pinnedCardsParent.Get(), false);
    card->gameObject().SetLocalPosition({0, 0});
    card->gameObject().localScale = {1, 1};
    card->gameObject().SetActive(true);
    pinnedCards.emplace_back(card);
    card->RefreshUI(nullptr);
  }
  for (int index = 0; index < static_cast<int>(lockedSlots.size()); ++index) {
    SceneObject* panel = lockedSlots[static_cast<size_t>(index)].Get();
    if (!panel) continue;
    // Panels stand for the slots left over: with 2 cards drawn, panels 0 and 1 hide and those from
    // index 2 on show.
    const bool shown = index >= static_cast<int>(pinnedCards.size());
    panel->SetActive(shown);
    if (!shown) continue;
    Text* text = nullptr;
    for (Text* candidate : panel->GetComponentsInChildren<Text>(true))
      if (candidate->gameObject().name() == "Description") text = candidate;
    // The panel's index is also its slot: panel 2 shows the progress for slot 2 over
    // xpPerRivalLevel[2]. A panel past the end of that table keeps the text it has.
    if (text && index < static_cast<int>(MetagameManager::xpPerRivalLevel.size()))
      text->text = std::to_string(user->GetXPProgressForSlot(currentRivalID, index)) + "/" +
                   std::to_string(MetagameManager::xpPerRivalLevel[static_cast<size_t>(index)]);
  }
}

void LoadoutDialog::ReleaseCards() {
  // Cards belong to the pool, so they are released rather than destroyed, and the list is emptied
  // so that none is released again.
  for (const Ref<Card>& card : pinnedCards)
    if (card) card->Release();
  pinnedCards.clear();
}

void LoadoutDialog::HandlePlayButton() {
  User* user = Profile();
  DialogManager* dialogs = DialogManager::instance;
  if (!user || !dialogs) return;
  // A rival without pinned cards counts as locked. The dialog stays open behind the message so the
  // player can choose again.
  if (user->pinnedCardsForSelectedRival().empty()) {
    dialogs->Show("Rival Locked", "Please select an unlocked Rival", "Okay", std::nullopt, std::nullopt, false, nullptr);
    return;
  }
  if (selectTwoRivals && user->GetPinnedCardsForRival(currentRivalID2, true).empty()) {
    dialogs->Show("Rival Locked", "Please select two unlocked Rivals", "Okay", std::nullopt, std::nullopt, false, nullptr);
    return;
  }
  // Hiding first returns the pinned cards to the pool before the callback runs.
  Hide();
  if (onComplete) onComplete();
}

// The callback isn't run, but a rival clicked before cancelling stays set in the profile.
void LoadoutDialog::HandleCancelButton() { Hide(); }

void LoadoutDialog::Hide() {
  ReleaseCards();
  gameObject().SetActive(false);
}

void LoadoutDialog::HandleEditButton() {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return;
  Ref<LoadoutDialog> self(this);
  dialogs->Show("Guaranteed Cards", "You can change which cards you bring into the game with you in the Rivals view.",
                std::nullopt, "Choose Cards", std::nullopt, std::nullopt, nullptr, true, [self](Dialog* closed) {
                  // Only the second button leads on to the Rivals view; closing the message
                  // another way leaves this dialog as it was. The reference covers the dialog
                  // being gone by then.
                  if (!closed->button2Pressed || !self) return;
                  self->Hide();
                  if (MainMenuManager::instance) MainMenuManager::instance->RivalsView();
                });
}

// Gives 1 for the top of the list and 0 for the bottom, rounding the index down to the start of
// its row. Item 5 of 10 gives 0.5 in one column; in three columns it counts as 3 and gives 0.7.
// The last two items give 0, and that early return also keeps an empty list from dividing by zero.
float LoadoutDialog::CenterPosition(int i, int n, int numColumns) {
  if (n - i <= 2) return 0;
  return 1 - static_cast<float>(i - i % numColumns) / static_cast<float>(n);
}

void LoadoutDialog::CenterToItem(ScrollRect& scroll, SceneObject& item, int numColumns) {
  Ref<ScrollRect> view(&scroll);
  Ref<SceneObject> target(&item);
  // Waits for the end of the frame so that buttons just created or switched on are in place before
  // the position is worked out. Both objects are held by reference, as either may be gone by then.
  EndOfFrame([view, target, numColumns] {
    if (!view || !target || !view->content) return;
    view->SetVerticalNormalizedPosition(
        CenterPosition(target->GetSiblingIndex(), view->content->ChildCount(), numColumns));
  });
}

}  // namespace korvath
