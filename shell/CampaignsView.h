#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class CampaignLevelCard;
class Image;
class SceneObject;
class Text;

// The campaigns view: a tab per campaign; for the chosen one its three parts as the cards they
// earn, the chosen part's story and its Normal and Hard level cards, from which the player plays
// a level or claims its reward. Unlocking the campaign is free in this edition.
class CampaignsView : public Component {
 public:
  /* STATE */
  std::string currentCampaignID;
  int currentPartIndex = 0;
  std::vector<Ref<Card>> partCards;  // one per part, showing the card it earns
  std::vector<Ref<CampaignLevelCard>> allCards;
  std::vector<Ref<Text>> slotDescriptions;

  /* SCENE REFERENCES */
  std::string tabTemplate;
  std::string levelCardTemplate;
  std::string slotDescriptionTemplate;
  Ref<SceneObject> filterButtonsParent;
  Ref<SceneObject> partCardsParent;
  Ref<SceneObject> slotDescriptionsParent;
  Ref<SceneObject> allCardsGrid;
  Ref<Text> description;
  Ref<Text> selectedPartTitle;
  Ref<Text> selectedPartDescription;
  Ref<Text> cantPlayYetText;
  Ref<Text> infoText;
  Ref<Image> slotGlow;
  Ref<SceneObject> buyPartCoinsParent;  // holds the unlock button
  Ref<Text> buyPartLabel;

  static constexpr int PARTS = 3;

  void Awake() override;

  void Load();
  void LoadCampaign(const std::string& campaignID);
  void LoadCampaign();
  void HandleFilterButtonClick(const std::string& campaignID);
  void HandleCardClick(Card& clickedCard);
  void LoadCampaignPart(int part);
  static std::string PartIndexToNumeral(int index);
  Continuation RefreshSlotGlowPositionAfterDelay(Card& target);
  void HandleBuyPartWithCoins();

 private:
  void GrantCampaign();
};

}  // namespace korvath
