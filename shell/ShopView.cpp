/*
 * Builds the shop's tabs and tiles once, then fills the tiles with the offers of the chosen page.
 * Load settles the page and the visible tabs and ends in LoadPage, while a press on a tab goes
 * through HandleFilterButtonClick to LoadPage alone. Offers are gathered anew on every load, which
 * is how a finished purchase changes what is on sale.
 */
#include "shell/ShopView.h"

#include <any>
#include <memory>

#include "metagame/MetagameManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/FilterButton.h"
#include "services/MetricsManager.h"
#include "services/Plavora.h"
#include "shell/MainMenuManager.h"
#include "shell/ShopCard.h"

namespace korvath {
namespace {

constexpr int kCustomEmotePrice = 500;

// No campaign is sold in the shop in this edition: the campaigns view unlocks them itself.
std::vector<ShopItem> CampaignOffers() { return {}; }

// The one-time custom chat message, offered on the portal until it was bought.
std::vector<ShopItem> CustomOffers() {
  MainMenuManager* menu = MainMenuManager::instance;
  if (!Plavora::showPlavoraUI || !menu || menu->user.HasFlag(User::USERFLAG_BOUGHT_EMOTE_WITH_COINS)) return {};
  return {ShopItem{ShopItemCost{kCustomEmotePrice, "One Time Deal"}, std::make_shared<ShopCustomEmotePayload>(1)}};
}

}  // namespace

ShopView* ShopView::Current() {
  MainMenuManager* menu = MainMenuManager::instance;
  SceneObject* view = menu ? menu->views[MainMenuManager::SHOP_VIEW].Get() : nullptr;
  return view ? view->GetComponent<ShopView>() : nullptr;
}

std::vector<ShopItem> ShopView::GetPageItems(const std::string& page) {
  if (page == CARD_PACKS_PAGE) return MetagameManager::GetCardPackShopItems();
  if (page == CAMPAIGNS_PAGE) return CampaignOffers();
  if (page == CUSTOM_PAGE) return CustomOffers();
  return {};
}

void ShopView::Load() {
  const bool campaignOffers = !CampaignOffers().empty();
  // Covers the first load, when no page is chosen yet, and a remembered campaigns page that has
  // nothing to sell.
  if ((currentPage == CAMPAIGNS_PAGE && !campaignOffers) || currentPage.empty()) currentPage = CARD_PACKS_PAGE;
  SceneObject* tabs = filterButtonsParent.Get();
  // An empty parent marks the first load. Later loads skip this block, or the tabs and tiles would
  // be doubled.
  if (tabs && tabs->ChildCount() == 0) {
    Ref<ShopView> self(this);
    for (const std::string& page : pages) {
      SceneObject* tab = runtime().Instantiate(tabTemplate, tabs);
      auto* button = tab ? tab->GetComponent<FilterButton>() : nullptr;
      if (!button) continue;
      // The std::any holds a std::string, because page is one; the any_cast in the callback must
      // name exactly that type or it throws.
      button->Init(std::any(page), page, "", "", [self](const std::any& selected) {
        if (self) self->HandleFilterButtonClick(std::any_cast<std::string>(selected));
      }, false);
      // Set before the refresh below, so that the refresh already finds the current choice.
      if (page == currentPage) FilterButton::selected = button;
      button->RefreshUI(false);
      filterButtons.emplace_back(button);
    }
    if (SceneObject* grid = allCardsGrid.Get())
      for (int i = 0; i < TILES; ++i)
        if (SceneObject* tile = runtime().Instantiate(tileTemplate, grid))
          if (auto* card = tile->GetComponent<ShopCard>()) allCards.emplace_back(card);
  }
  for (const Ref<FilterButton>& tab : filterButtons) {
    if (!tab) continue;
    const std::string& page = tab->displayName;
    tab->gameObject().SetActive(page == CARD_PACKS_PAGE || (page == CAMPAIGNS_PAGE && campaignOffers) ||
                                (page == CUSTOM_PAGE && Plavora::showPlavoraUI));
  }
  LoadPage(currentPage);
}

void ShopView::LoadPage(const std::string& page) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("ViewShop", 1, page, "");
  currentPage = page;
  std::vector<ShopItem> items = GetPageItems(page);
  // Tiles are reused across pages: with one offer, tile 0 is filled and the other five are
  // switched off.
  for (size_t i = 0; i < allCards.size(); ++i) {
    ShopCard* card = allCards[i].Get();
    if (!card) continue;
    const bool shown = i < items.size();
    card->gameObject().SetActive(shown);
    if (!shown) continue;
    // RefreshUI reads the tile's item, so the item goes in first.
    card->item = items[i];
    card->RefreshUI();
  }
}

void ShopView::HandleFilterButtonClick(const std::string& selected) {
  LoadPage(selected);
  // All tabs are refreshed, since the one chosen before has to change as well.
  for (const Ref<FilterButton>& tab : filterButtons)
    if (tab) tab->RefreshUI(false);
}

}  // namespace korvath
