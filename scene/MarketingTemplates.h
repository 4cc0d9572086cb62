#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SpriteRegistry;

// The promotions' pieces, built in code: the pictures inside the edition promotions (each with
// its store buttons) and the Zimbrel badge with its dialog, which the loadout dialog places.
class MarketingTemplates {
 public:
  static constexpr const char* STEAM_IMAGE = "SteamMarketingImage";
  static constexpr const char* MOBILE_IMAGE = "MobileMarketingImage";
  static constexpr const char* ZIMBREL_PROMO = "ZimbrelPromo";

  static void Register(Runtime& runtime, SpriteRegistry& sprites, MainMenuManager& menu);
};

}  // namespace korvath
