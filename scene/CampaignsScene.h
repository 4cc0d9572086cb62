#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SceneObject;

// The campaigns view, built in code into its view object: the campaign tabs, the three part
// cards with their names, the chosen part's title and story, its two level cards, the unlock
// button and the notes, and the templates the view makes its pieces from.
class CampaignsScene {
 public:
  static constexpr const char* TAB = "CampaignTab";
  static constexpr const char* PART_NAME = "CampaignPartName";
  static constexpr const char* LEVEL_CARD = "CampaignLevelCard";

  static void Build(Runtime& runtime, SceneObject& view, MainMenuManager& menu);
};

}  // namespace korvath
