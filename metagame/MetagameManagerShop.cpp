// The coin shop's side of the metagame: the card-pack offer and the start of a purchase.
#include <memory>

#include "metagame/MetagameManager.h"
#include "metagame/User.h"
#include "presentation/DialogManager.h"

namespace korvath {

// Builds a fresh one-item list on each call, so callers own the payload they get.
std::vector<ShopItem> MetagameManager::GetCardPackShopItems() {
  return {ShopItem{ShopItemCost{baseCoinsPerCardPack, std::nullopt}, std::make_shared<ShopCardPackPayload>(1)}};
}

// Changes no coin balance itself: once the checks pass, the payload receives the price and does
// the rest.
void MetagameManager::StartShopItemPurchase(const ShopItem& item) {
  if (!item.payload || item.cost.coins <= 0) return;
  User& profile = user();
  // Only custom emotes are stopped by this flag; other payloads go on to the price check.
  if (dynamic_cast<const ShopCustomEmotePayload*>(item.payload.get()) &&
      profile.HasFlag(User::USERFLAG_BOUGHT_EMOTE_WITH_COINS))
    return;
  // A balance equal to the price is enough.
  if (profile.coins() < item.cost.coins) {
    if (DialogManager::instance)
      DialogManager::instance->Show("Not enough coins", "Earn coins by playing games and completing missions.", "Okay",
                                    std::nullopt, std::nullopt, false, nullptr);
    return;
  }
  item.payload->GrantItemToUser(item.cost.coins);
}

}  // namespace korvath
