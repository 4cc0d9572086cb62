/*
 * Fills one shop tile from the item that ShopView puts into it, and passes a press on the tile to
 * MetagameManager as a purchase of that item. RefreshUI chooses the layout by the payload's
 * concrete type, so item must be set before it runs. Scene references may be empty, and each is
 * checked before use.
 */
#include "shell/ShopCard.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "metagame/MetagameManager.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

void AtHeight(SceneObject& object, float y) { object.SetLocalPosition({object.localPosition().x, y}); }

void Place(const Ref<Text>& text, float y, int fontSize, const std::string& value) {
  if (!text) return;
  AtHeight(text->gameObject(), y);
  text->fontSize = fontSize;
  text->text = value;
}

void Picture(const Ref<Image>& image, float y, const std::string& key) {
  if (!image) return;
  AtHeight(image->gameObject(), y);
  SpriteReferences::SetSprite(key, *image);
}

// Any count other than 2 or 3 reads as the last part alone.
std::string CampaignPartsText(int parts) {
  if (parts == 3) return "Full Campaign";
  if (parts == 2) return "Parts II and III";
  return "Part III";
}

}  // namespace

void ShopCard::RefreshUI() {
  const ShopItemPayload* payload = item.payload.get();
  if (label) label->text = payload ? payload->GetCardTitle().value_or("") : "";
  if (discountText) discountText->fontSize = 26;
  // A tile is refreshed again on each page change, so the old price goes back first; otherwise
  // every refresh would add another one.
  if (Stat* shown = costStat.Get()) shown->Release();
  costStat = nullptr;
  // A dynamic_cast of a null pointer gives null, so an item without a payload passes through all
  // three branches untouched.
  if (auto* packs = dynamic_cast<const ShopCardPackPayload*>(payload)) {
    Place(cardPackCountText, 34, 36, std::to_string(packs->numPacks));
    Picture(image, 33.3f, "cardPack");
  } else if (auto* campaign = dynamic_cast<const ShopCampaignPayload*>(payload)) {
    Place(cardPackCountText, 84, 20, CampaignPartsText(campaign->numParts));
    Picture(image, 33.3f, "trophy");
  } else if (dynamic_cast<const ShopCustomEmotePayload*>(payload)) {
    Place(cardPackCountText, 71, 20, "Customizable in-game chat message.");
    Picture(image, 14.3f, "customEmote");
  }
  // At 0 coins no price is made, and costStat stays empty from the reset above.
  if (item.cost.coins > 0 && costStatParent) {
    costStat = Stat::AddStat(costStatParent.Get(), item.cost.coins, "COINS", std::nullopt, "", StatSize::SIZE_LARGEPLUS);
    if (Stat* price = costStat.Get()) price->LimitStatTextSize(24);
  }
  const bool discounted = item.cost.discountText && !item.cost.discountText->empty();
  if (discountBadge) discountBadge->SetActive(discounted);
  if (discounted && discountText) discountText->text = *item.cost.discountText;
}

void ShopCard::HandleButton() {
  if (MetagameManager::instance) MetagameManager::instance->StartShopItemPurchase(item);
}

}  // namespace korvath
