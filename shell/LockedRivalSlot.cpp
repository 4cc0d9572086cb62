/*
 * Fills the panel of a locked slot with the rival's progress and a price in science, and carries a
 * purchase from the click to the booked result. SetupLockedSlot works out the price first, as
 * RefreshUI and the click handler both read the stored value. A click opens a confirmation, its
 * Buy button leads to Unlock, and the backend's answer refreshes the panel. The callbacks hold the
 * panel through a Ref and test it, since it can be gone by the time they run.
 */
#include "shell/LockedRivalSlot.h"

#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Stat.h"
#include "metagame/MetagameManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CardEffects.h"
#include "presentation/DialogManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"
#include "shell/RivalsView.h"

namespace korvath {
namespace {

constexpr Vec2 kDialogSciencePos{0, -160};
constexpr Color kShortOfScience{1, 0.62f, 0.58f, 1};

// Takes the menu controller for granted: there is no null test, so the panel can only be refreshed
// while one exists.
User& Profile() { return MainMenuManager::instance->user; }

}  // namespace

void LockedRivalSlot::SetupLockedSlot(const std::string& newRivalID, int newSlotNum) {
  rivalID = newRivalID;
  slotNum = newSlotNum;
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
  int rarity = rival ? static_cast<int>(rival->rarity) : 0;
  // Rarities count from 1 and the cost table from 0, so rarity 2 reads entry 1. An unknown rival
  // has rarity 0 and costs nothing.
  int perCard = rarity >= 1 ? MetagameManager::scienceCostPerRarity[static_cast<size_t>(rarity - 1)] : 0;
  int missing = MetagameManager::instance ? MetagameManager::instance->GetXPNeededForNextLevel(rivalID) : -1;
  // The price covers all the cards still missing: 3 missing at 20 science each make 60. The -1
  // used without a metagame manager is raised to 0, so the price can't turn negative.
  scienceCostUntilNextLevel = perCard * std::max(0, missing);
  // The cost and the control are made afresh for the rival shown.
  if (CardEffects* effects = GetComponent<CardEffects>()) {
    effects->RemoveScienceStat();
    effects->RemoveCraftButton();
    if (missing > 0) {
      effects->AddScienceStat(scienceCostUntilNextLevel, false, false, true, std::nullopt);
      Ref<LockedRivalSlot> self(this);
      effects->AddCraftButton([self] {
        if (self) self->HandleCraftClick();
      }, false);
    }
  }
  if (lockIcon) lockIcon->gameObject().SetActive(true);
  RefreshUI();
}

void LockedRivalSlot::RefreshUI() {
  User& user = Profile();
  if (description)
    description->text = std::to_string(user.GetXPProgressForSlot(rivalID, slotNum)) + "/" +
                        std::to_string(MetagameManager::xpPerRivalLevel[static_cast<size_t>(slotNum)]);
  CardEffects* effects = GetComponent<CardEffects>();
  if (!effects) return;
  // The exact price is enough: with a cost of 60, 60 science keeps the button and 59 hides it,
  // moves the cost and tints it.
  bool affordable = user.science >= scienceCostUntilNextLevel;
  effects->SetCraftButtonActive(affordable);
  if (Stat* cost = effects->GetScienceStat())
    cost->gameObject().SetLocalPosition(affordable ? CardEffects::scienceCostPos : CardEffects::scienceCostPosNoButton);
  effects->SetScienceTextColor(affordable ? Color::White() : kShortOfScience);
}

void LockedRivalSlot::HandleCraftClick() {
  // The balance is tested again on the click, as it may have changed since the last refresh.
  if (waitingForServer || Profile().science < scienceCostUntilNextLevel || !MetagameManager::instance) return;
  int cards = MetagameManager::instance->GetXPNeededForNextLevel(rivalID);
  if (cards <= 0 || !DialogManager::instance) return;

  // The picture: the rival's card with the science it takes, in its frame with the count.
  SceneObject* holder = runtime().Instantiate(lockedRivalCardHolderTemplate, nullptr);
  SceneObject* rivalCard = MetagameManager::instance->CreateRivalCard(rivalID, holder->GetChild(0));
  if (CardEffects* effects = rivalCard->GetComponent<CardEffects>()) {
    effects->AddScienceStat(scienceCostUntilNextLevel, true, true, false, kDialogSciencePos);
    if (Stat* science = effects->GetScienceStat()) science->tooltipOverride = "Science required to unlock early";
  }
  if (holder->ChildCount() > 1)
    if (Text* count = holder->GetChild(1)->GetComponent<Text>()) count->text = "x " + std::to_string(cards);

  Ref<LockedRivalSlot> self(this);
  DialogManager::instance->Show("Unlock New Card Slot",
                                "You need " + std::to_string(cards) + " cards to unlock the next slot", std::nullopt,
                                "Buy", std::nullopt, std::nullopt, holder, true, [self, cards](Dialog* closed) {
                                  // The second button is Buy; any other way of closing leaves the
                                  // profile as it was.
                                  if (self && closed->button2Pressed) self->Unlock(cards);
                                });
}

// The profile's experience and science change only with the booking's answer: the server's, or
// offline the local save's. The panel leaves its waiting state whatever the answer.
void LockedRivalSlot::Unlock(int cards) {
  waitingForServer = true;
  const int cost = scienceCostUntilNextLevel;
  // A copy is raised and sent, so the profile's own record stays untouched here. With 4 xp and 2
  // cards bought the request carries 6.
  User::RivalData record = Profile().GetRivalData(rivalID);
  record.xp += cards;
  record.addedXP += cards;
  Ref<Dialog> saving(DialogManager::instance->ShowSavingDialog(false, false));
  Ref<LockedRivalSlot> self(this);
  // The id and the cost are held apart from the panel, which may be set up for another rival
  // before the answer comes.
  const std::string id = rivalID;
  auto done = [self, saving, cost, cards, id](bool success) {
    if (MetricsManager* metrics = MetricsManager::instance) {
      metrics->LogUserMetric("SpendScience", cost, "CraftRivalCard", "");
      metrics->LogUserMetric("CraftRivalCard", cards, id, "");
    }
    if (saving) saving->Close();
    if (!self) return;
    self->waitingForServer = false;
    if (success && MetagameManager::instance)
      MetagameManager::instance->ShowRivalLevelUpIfNecessary(id, Profile().GetRivalXP(id));
    if (RivalsView* view = self->gameObject().GetComponentInParent<RivalsView>(true)) view->UpdatePinnedCards();
    // Tested once more, because the calls before it can rebuild the view and take this panel with
    // it.
    if (self) self->RefreshUI();
  };
  if (BackendClient::instance) BackendClient::instance->SetRivalData(id, record, cost, done);
  else done(false);
}

}  // namespace korvath
