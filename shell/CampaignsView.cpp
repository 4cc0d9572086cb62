/*
 * Shows one campaign at a time and lets the player pick one of its parts. Load builds the tabs,
 * part cards and level cards once, then refreshes them; it leads to LoadCampaign, which fills the
 * part cards and selects a part through the same path as a click, ending in LoadCampaignPart. The
 * current campaign ID and part index are the state these steps share, so a reload after a claim or
 * an unlock returns to the same place. Callbacks hold a Ref to the view and do nothing once it is
 * gone.
 */
#include "shell/CampaignsView.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/FilterButton.h"
#include "presentation/IconInText.h"
#include "scripted/Campaign.h"
#include "scripted/CampaignManager.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/CampaignLevelCard.h"
#include "shell/MainMenuManager.h"
#include "shell/ViewCardSeams.h"

namespace korvath {
namespace {

// Needs a live MainMenuManager, as the pointer is not tested here.
User& Profile() { return MainMenuManager::instance->user; }

const Campaign* FindCampaign(const std::string& campaignID) {
  return CampaignManager::instance ? CampaignManager::instance->GetCampaignByID(campaignID) : nullptr;
}

void Show(const Ref<Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

}  // namespace

void CampaignsView::Awake() {
  Ref<CampaignsView> self(this);
  HookViewIntoCardSeams(gameObject(), CardView::CAMPAIGNS, [self](Card& card) {
    if (self) self->HandleCardClick(card);
  });
}

void CampaignsView::Load() {
  CampaignManager* campaigns = CampaignManager::instance;
  if (!campaigns || campaigns->campaigns.empty()) return;
  if (currentCampaignID.empty()) currentCampaignID = campaigns->campaigns.front().campaignID;
  // An empty tab holder marks the first load. Tabs, part cards and level cards are all built under
  // this one test, so they exist together or not at all, and later loads reuse them.
  if (filterButtonsParent && filterButtonsParent->ChildCount() == 0) {
    Ref<CampaignsView> self(this);
    for (const Campaign& campaign : campaigns->campaigns) {
      auto* tab = runtime().Instantiate(tabTemplate, filterButtonsParent.Get())->GetComponent<FilterButton>();
      // The callback unpacks the data as a std::string, and this form of any_cast throws on
      // another type, so the ID given to the tab must stay a std::string.
      tab->Init(campaign.campaignID, campaign.campaignName, "", "", [self](const std::any& data) {
        if (self) self->HandleFilterButtonClick(std::any_cast<std::string>(data));
      }, false);
      if (campaign.campaignID == currentCampaignID) FilterButton::selected = tab;
      tab->RefreshUI(false);
    }
    for (int i = 0; i < PARTS; ++i) {
      // The card made here is a blank to be overwritten; LoadCampaign gives it the identity and
      // numbers of the part's reward.
      Card* card = GameData::instance->CreateCard(Card::ID_WASTE);
      card->gameObject().SetParent(partCardsParent.Get(), false);
      card->gameObject().SetLocalPosition({0, 0});
      card->gameObject().SetActive(true);
      partCards.emplace_back(card);
      slotDescriptions.emplace_back(
          runtime().Instantiate(slotDescriptionTemplate, slotDescriptionsParent.Get())->GetComponent<Text>());
    }
    // Two cards are enough for a part: its Normal level and its Hard one.
    for (int i = 0; i < 2; ++i)
      allCards.emplace_back(
          runtime().Instantiate(levelCardTemplate, allCardsGrid.Get())->GetComponent<CampaignLevelCard>());
  }
  LoadCampaign(currentCampaignID);
  if (infoText)
    infoText->text = "These challenge levels are bonus content included in this version of the game for free. Try "
                     "them when you're ready for a challenge!";
}

void CampaignsView::LoadCampaign(const std::string& campaignID) {
  // The comparison must come before the assignment below. Another campaign starts at its first
  // part, while reloading the same one keeps the chosen part.
  if (campaignID != currentCampaignID) currentPartIndex = 0;
  currentCampaignID = campaignID;
  LoadCampaign();
}

void CampaignsView::LoadCampaign() {
  const Campaign* campaign = FindCampaign(currentCampaignID);
  // Without the slots that Load builds there is nothing to fill, so a call before Load ends here.
  if (!campaign || partCards.size() < PARTS) return;
  const User::OwnedCampaignData* record = Profile().GetOwnedCampaignDataByID(currentCampaignID, false);
  if (description) description->text = campaign->campaignName;
  const GameData& data = *GameData::instance;
  for (int p = 0; p < PARTS; ++p) {
    // Levels are stored in pairs, Normal at 2p and Hard at 2p + 1, so the third part (p = 2) has
    // levels 4 and 5. The slot shows the Hard level's reward. A part whose Hard level is absent is
    // skipped, and its slot keeps what it showed before.
    size_t hard = static_cast<size_t>(2 * p + 1);
    if (hard >= campaign->levels.size()) continue;
    const CampaignLevel& level = *campaign->levels[hard];
    Card& card = *partCards[static_cast<size_t>(p)];
    card.cardID = level.rewardID;
    card.cardName = data.GetCardName(level.rewardID);
    card.type = data.GetCardType(level.rewardID);
    card.rarity = data.GetCardRarity(level.rewardID);
    // Its numbers too, so that no stat of the card it was made as stays on it.
    card.attack = data.GetCardStat(level.rewardID, StatType::ATTACK);
    card.culture = data.GetCardStat(level.rewardID, StatType::CULTURE);
    card.durability = data.GetCardStat(level.rewardID, StatType::DURABILITY);
    if (card.specialText)
      if (auto* icons = card.specialText->GetComponent<IconInText>()) icons->Reset();
    // Beaten is not yet completed: while the reward waits to be claimed, the slot keeps the text
    // about earning the card.
    bool done = level.HasAlreadyBeaten(record) && !level.IsClaimable(record);
    card.shortSpecial = done ? "Completed" : "Beat Part " + PartIndexToNumeral(p) + " of the campaign to earn this card";
    card.longSpecial = "Can only be obtained by beating the campaign";
    card.RefreshUI(nullptr);
    if (Text* text = slotDescriptions[static_cast<size_t>(p)].Get())
      text->text = PartIndexToNumeral(p) + ". " + level.partName;
  }
  if (currentPartIndex < 0 || currentPartIndex >= PARTS) currentPartIndex = 0;
  // Selecting through the click handler keeps the glow, the index and the part's details in step.
  HandleCardClick(*partCards[static_cast<size_t>(currentPartIndex)]);
}

void CampaignsView::HandleFilterButtonClick(const std::string& campaignID) { LoadCampaign(campaignID); }

void CampaignsView::HandleCardClick(Card& clickedCard) {
  // Slots are matched by address and not by card ID, since the position in the list gives the part
  // index. A card that is not one of the slots is ignored.
  auto part = std::find_if(partCards.begin(), partCards.end(), [&](const Ref<Card>& c) { return c.Get() == &clickedCard; });
  if (part == partCards.end()) return;
  currentPartIndex = static_cast<int>(part - partCards.begin());
  if (slotGlow) slotGlow->gameObject().SetActive(true);
  RefreshSlotGlowPositionAfterDelay(clickedCard);
  LoadCampaignPart(currentPartIndex);
}

void CampaignsView::LoadCampaignPart(int part) {
  const Campaign* campaign = FindCampaign(currentCampaignID);
  size_t normal = static_cast<size_t>(2 * part);
  if (!campaign || normal >= campaign->levels.size()) return;
  const CampaignLevel& level = *campaign->levels[normal];
  // Logged on each load of a part, so reloads after a claim or an unlock count as well as clicks.
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("ViewCampaign", 1, level.levelID(), "");
  if (selectedPartTitle) selectedPartTitle->text = "Part " + PartIndexToNumeral(part) + ". " + level.partName;
  if (selectedPartDescription) selectedPartDescription->text = level.flavorText;
  for (size_t i = 0; i < allCards.size(); ++i) {
    CampaignLevelCard* card = allCards[i].Get();
    if (!card) continue;
    // For the second part normal is 2, so the two cards take levels 2 and 3; a card without a
    // level is hidden.
    size_t index = normal + i;
    bool exists = index < campaign->levels.size();
    card->gameObject().SetActive(exists);
    if (!exists) continue;
    // A plain pointer into the campaign's own level, so the campaign must outlive its use by the
    // card.
    card->campaignLevel = campaign->levels[index].get();
    card->RefreshUI();
  }
  const User::OwnedCampaignData* record = Profile().GetOwnedCampaignDataByID(currentCampaignID, false);
  int numParts = record ? record->numParts : 0;
  bool owned = part < numParts;
  // The unlock button appears just at the first part not yet owned. With no record that is part 0;
  // with all three owned no index equals 3, so it stays hidden.
  if (buyPartCoinsParent) buyPartCoinsParent->SetActive(part == numParts);
  if (buyPartLabel) buyPartLabel->text = "Play Campaign";
  // The first part has no part before it to complete, so it never shows the waiting text, and part
  // - 1 below cannot be negative.
  bool waiting = owned && part != 0 && !level.IsPlayable(record);
  Show(cantPlayYetText, waiting);
  if (cantPlayYetText && waiting)
    cantPlayYetText->text = "Complete Part " + PartIndexToNumeral(part - 1) + " to play Part " +
                            PartIndexToNumeral(part) + " of the Campaign.";
}

std::string CampaignsView::PartIndexToNumeral(int index) {
  // The index counts from 0, so 1 gives "II"; 0 and anything out of range give "I".
  switch (index) {
    case 1: return "II";
    case 2: return "III";
    default: return "I";
  }
}

Continuation CampaignsView::RefreshSlotGlowPositionAfterDelay(Card& target) {
  Ref<Card> card(&target);
  Ref<Image> glow(slotGlow.Get());
  // Runs at the end of the frame, by which time the card or the glow may be gone; the Refs let it
  // notice that and stop.
  return EndOfFrame([card, glow] {
    if (!card || !glow) return;
    // The cards' row may not have been laid out yet on the view's first frame.
    if (SceneObject* row = card->gameObject().parent())
      if (auto* layout = row->GetComponent<LayoutGroup>()) layout->ApplyLayout();
    SceneObject& marker = glow->gameObject();
    Vec2 at = marker.position();
    // Only the horizontal position follows the card; the glow keeps its own height.
    marker.SetPosition({card->gameObject().position().x, at.y});
  });
}

void CampaignsView::HandleBuyPartWithCoins() {
  if (!DialogManager::instance) return;
  Ref<CampaignsView> self(this);
  DialogManager::instance->Show("Play Campaign", "Campaign levels are very challenging.  Are you sure you're ready?",
                                "Yes!", std::nullopt, std::nullopt, true, [self](Dialog* closed) {
                                  // The dialog also calls back when it is closed another way, so
                                  // the first button has to be checked.
                                  if (self && closed->button1Pressed) self->GrantCampaign();
                                });
}

// The shop's campaign grant: all three parts at once, for no coins.
void CampaignsView::GrantCampaign() {
  Ref<Dialog> saving(DialogManager::instance->ShowSavingDialog(false, false));
  Ref<CampaignsView> self(this);
  // Closes the saving dialog on success and on failure alike, even if the view has gone meanwhile.
  // The reload comes before the success message, so the view behind it already shows the new
  // state.
  auto done = [self, saving](bool success) {
    if (saving) saving->Close();
    if (!success || !self) return;
    self->Load();
    if (DialogManager::instance)
      DialogManager::instance->Show("Success", "You unlocked campaign levels!", "Okay", std::nullopt, std::nullopt, false,
                                    nullptr);
  };
  // Without a backend the callback is still run, as a failure, or the saving dialog would stay
  // open.
  if (BackendClient::instance) BackendClient::instance->BuyCampaign(0, currentCampaignID, PARTS, done);
  else done(false);
}

}  // namespace korvath
