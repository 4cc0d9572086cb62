#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Ref.h"

namespace korvath {

class Dialog;

// A price in coins, with the text of a discount badge.
struct ShopItemCost {
  int coins = 0;  // above 0 for items sold for coins
  std::optional<std::string> discountText;
};

// What an item grants, and how it asks the backend for it.
class ShopItemPayload {
 public:
  virtual ~ShopItemPayload() = default;
  virtual std::optional<std::string> GetCardTitle() const { return std::nullopt; }
  virtual void GrantItemToUser(int coinsToSpend) { (void)coinsToSpend; }
};

struct ShopItem {
  ShopItemCost cost;
  std::shared_ptr<ShopItemPayload> payload;
};

class ShopCardPackPayload : public ShopItemPayload {
 public:
  int numPacks = 1;

  explicit ShopCardPackPayload(int packs) : numPacks(packs) {}
  std::optional<std::string> GetCardTitle() const override;
  void GrantItemToUser(int coinsToSpend) override;
  void DoBuyCardPack(Ref<Dialog> savingDialog, int coinsToSpend);
};

class ShopCampaignPayload : public ShopItemPayload {
 public:
  std::string campaignID;
  int numParts = 0;

  ShopCampaignPayload(std::string campaign, int parts) : campaignID(std::move(campaign)), numParts(parts) {}
  std::optional<std::string> GetCardTitle() const override;
  void GrantItemToUser(int coinsToSpend) override;
};

class ShopCustomEmotePayload : public ShopItemPayload {
 public:
  static constexpr int MAX_MESSAGE_LENGTH = 120;
  int numEmotes = 1;

  explicit ShopCustomEmotePayload(int emotes) : numEmotes(emotes) {}
  std::optional<std::string> GetCardTitle() const override;
  void GrantItemToUser(int coinsToSpend) override;
  void DoBuyCustomEmote(Ref<Dialog> savingDialog, int coins);
  // Asks for the text of the profile's empty custom message, when it holds one.
  static void CreateCustomEmote();

 private:
  static void ConfirmCustomEmote(const std::string& filtered);
};

}  // namespace korvath
