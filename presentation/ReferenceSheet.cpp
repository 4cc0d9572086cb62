/*
 * Fills the rules screen once in Start and afterwards switches between its pages. The tabs are
 * made from the pages found in the scene, and a click on one runs through its callback to
 * HandleFilterButtonClick and LoadPage, which shows that page, sets up the icon texts again and
 * refreshes the tabs. The samples come from a pooled card and from the game's rival data. Scene
 * references that are not set are skipped, so a partly filled scene still starts.
 */
#include "presentation/ReferenceSheet.h"

#include "cards/Card.h"
#include "cards/GameData.h"
#include "engine/MatchMetrics.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/FilterButton.h"
#include "presentation/IconInText.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/PresentationSeams.h"

namespace korvath {

namespace {

constexpr const char* kAbilitiesText =
    "- Most cards have special abilities that can help you win\n- Abilities are often affected by the Type of cards "
    "you have\n- Tap and hold over an ability to learn more about it";
// Start swaps this phrase for the longer one in the scene's own label. The longer one does not
// contain it, so a second pass would change nothing.
constexpr const char* kPacksFrom = "packs. You";
constexpr const char* kPacksTo = "packs. Card packs <color=red>never</color> contain duplicate cards you don't need. You";
constexpr int kSecondSampleRival = 11;

}  // namespace

ReferenceSheet::ReferenceSheet() { instance = this; }

ReferenceSheet::~ReferenceSheet() {
  // A newer sheet may already have taken over instance, so an older one clears it only while it is
  // still its own.
  if (instance == this) instance = nullptr;
}

void ReferenceSheet::Start() {
  // The tabs come first because LoadPage refreshes those that exist by then.
  MakeTabs();
  LoadPage(0);
  MakeSampleCard();
  MakeSampleRivals();
  if (scienceSection) scienceSection->SetActive(false);
  if (abilitiesText) abilitiesText->text = kAbilitiesText;
  if (cardPacksText)
    if (size_t at = cardPacksText->text.find(kPacksFrom); at != std::string::npos)
      cardPacksText->text.replace(at, std::string(kPacksFrom).size(), kPacksTo);
}

void ReferenceSheet::MakeTabs() {
  // Children already under the parent count as finished tabs, so a second call adds none.
  if (!filterButtonsParent || !contentParent || filterButtonsParent->ChildCount() > 0) return;
  Ref<ReferenceSheet> self(this);
  for (int page = 0; page < contentParent->ChildCount(); ++page) {
    SceneObject* tab = runtime().Instantiate(filterButtonTemplate, filterButtonsParent.Get());
    auto* button = tab ? tab->GetComponent<FilterButton>() : nullptr;
    // A tab without a FilterButton is passed over; the later tabs still open the right pages,
    // since each takes its number from the loop and not from a count of tabs.
    if (!button) continue;
    button->Init(page, contentParent->GetChild(page)->name(), "", "", [self](const std::any& data) {
      if (self) self->HandleFilterButtonClick(std::any_cast<int>(data));
    }, false);
    if (page == 0) FilterButton::selected = button;
    button->RefreshUI(false);
  }
}

void ReferenceSheet::MakeSampleCard() {
  if (!cardParent || !ObjectPoolManager::instance) return;
  auto* card = dynamic_cast<Card*>(ObjectPoolManager::instance->GetObject(PoolType::CARD));
  if (!card) return;
  card->noClick = true;
  card->shortSpecial = "Special ability";
  card->cardName = "Name";
  card->cardID = "knight";
  card->type = card->preRuinedType = Card::TYPE_MOUNTED;
  card->durability = card->attack = card->culture = 2;
  card->currentCostsGrid = nullptr;
  card->SetResourceCosts({});
  card->SetGoldCost(0);
  card->gameObject().SetParent(cardParent.Get(), false);
  card->gameObject().SetLocalPosition({0, 0});
  card->RefreshUI(nullptr);
}

void ReferenceSheet::MakeSampleRivals() {
  const GameData* data = GameData::instance;
  // The second sample is index 11, so with fewer than 12 rivals neither sample is made.
  if (!data || data->rivals.size() <= kSecondSampleRival) return;
  const std::pair<Ref<SceneObject>*, size_t> samples[] = {{&rivalCardParent1, 0}, {&rivalCardParent2, kSecondSampleRival}};
  for (const auto& [parent, index] : samples) {
    if (!*parent) continue;
    SceneObject* card = runtime().Instantiate(rivalCardTemplate, parent->Get());
    if (!card) continue;
    card->SetLocalPosition({0, 0});
    if (PresentationSeams::showRivalCard) PresentationSeams::showRivalCard(*card, data->rivals[index]);
  }
}

void ReferenceSheet::LoadPage(int index) {
  if (!contentParent) return;
  // An index outside the pages hides them all; it is still stored as the shown page, but no metric
  // is logged for it.
  for (int page = 0; page < contentParent->ChildCount(); ++page) contentParent->GetChild(page)->SetActive(page == index);
  _shownPage = index;
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>(true);
  for (const Ref<IconInText>& text : iconInTexts)
    if (text) text->Init(canvas, nullptr, false);
  RefreshButtons();
  if (MatchMetrics::instance && index >= 0 && index < contentParent->ChildCount())
    MatchMetrics::instance->LogUserMetric("ViewRules", 1, contentParent->GetChild(index)->name(), "");
}

void ReferenceSheet::HandleFilterButtonClick(int selected) { LoadPage(selected); }

void ReferenceSheet::RefreshButtons() {
  if (!filterButtonsParent) return;
  for (FilterButton* button : filterButtonsParent->GetComponentsInChildren<FilterButton>(true)) button->RefreshUI(false);
}

void ReferenceSheet::HandleBackButton() {
  // The tutorial hears of the closing before the dialog is toggled.
  if (PresentationSeams::tutorialTrigger) PresentationSeams::tutorialTrigger("RULES_CLOSED");
  if (DialogManager::instance) DialogManager::instance->ToggleReferenceSheet();
}

}  // namespace korvath
