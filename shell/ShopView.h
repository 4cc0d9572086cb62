#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "shell/ShopItem.h"

namespace korvath {

class FilterButton;
class SceneObject;
class ShopCard;
class Text;

// The shop: a tab per page and six item tiles showing the page's offers.
class ShopView : public Component {
 public:
  static constexpr const char* CARD_PACKS_PAGE = "Card Packs";
  static constexpr const char* CAMPAIGNS_PAGE = "Campaigns";
  static constexpr const char* CUSTOM_PAGE = "Customize";
  static inline const std::vector<std::string> pages = {CARD_PACKS_PAGE, CAMPAIGNS_PAGE, CUSTOM_PAGE};
  static constexpr int TILES = 6;

  std::string tabTemplate;
  Ref<SceneObject> filterButtonsParent;
  std::vector<Ref<FilterButton>> filterButtons;
  std::string tileTemplate;
  Ref<SceneObject> allCardsGrid;
  std::vector<Ref<ShopCard>> allCards;
  Ref<Text> coinStat;
  std::string currentPage;

  // The menu's shop view, when the scene has one.
  static ShopView* Current();
  // A page's offers; an unknown page has none.
  static std::vector<ShopItem> GetPageItems(const std::string& page);

  void Load();
  void LoadPage(const std::string& page);
  void HandleFilterButtonClick(const std::string& selected);
};

}  // namespace korvath
