#pragma once

#include <map>
#include <string>
#include <vector>

#include "metagame/RivalCard.h"
#include "metagame/User.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

namespace korvath {

class Card;
class CardEffects;
class Stat;
class Text;

// Pack opening: the unopened packs, one pack opened at a time and booked with the backend, its
// items dealt face down and turned over one by one. What a pack holds is what the booking
// answered: the server's draw online, the drawn pack as the local save booked it offline.
class OpenCardPackView : public Component, public IRivalCardClickHandler {
 public:
  static constexpr int ITEMS_PER_PACK = 3;
  static constexpr const char* NO_PACK_TEXT = "You do not have any card packs to open,\n get one from the store?";
  static constexpr const char* RIVAL_CARD_TOOLTIP = "Collect rival cards to unlock rival slots";

  OpenCardPackView();
  void OnDisable() override;

  /* STATE */
  User::CardPackData currentCardPackData;
  std::vector<Ref<SceneObject>> openCardPackViewCards;  // face down, in display order
  std::vector<Ref<SceneObject>> doneCardPackViewCards;  // turned over
  bool handleClicksOnBacks = false;
  std::map<std::string, int> notifiedRivalXP;  // per rival: copies of this pack not yet turned over
  int pendingScienceToAdd = 0;

  /* SCENE REFERENCES */
  std::vector<Ref<SceneObject>> targetLocationObjects;
  Ref<SceneObject> openCardPackButton;
  Ref<Text> cardPackText;
  Ref<SceneObject> storeButton;
  Ref<SceneObject> backButton;
  Ref<SceneObject> doneButton;
  Ref<SceneObject> statusTextObject;
  Ref<Text> cardPacksLeftText;
  Ref<Stat> totalScienceStat;
  std::string burstTemplate;
  TweenPtr cardPackTween;

  /* OPERATIONS */
  void Load();
  void RefreshCardPacksLeftText();
  void OpenCardPack();
  void LoadWithCardPackData(const User::CardPackData& pack);
  void AddCardToView(const std::string& cardID);
  RivalCard* AddRivalCardToView(const std::string& rivalID);
  static void AddOrUpdateDictionary(std::map<std::string, int>& map, const std::string& key, int value);
  void RefreshUI();
  void HandleCardClick(Card& card);
  void HandleRivalCardClick(RivalCard& rivalCard) override;
  void DoneCard(SceneObject& item);
  void AnimateScienceStat(CardEffects& cardEffects);
  void OnDoneButtonClicked();
  void OnBackButtonClicked();
  void CloseCardPackView();
  void ReleaseCards();

  /* DEVELOPER COMMANDS */
  void CheatRivalPack();
  void CheatGetAndOpenManyCardPacks(int packsToSimulate);

  // The packs still needed to unlock everything: n things left, three to a pack.
  static int CardPacksLeft(int unlockablesLeft) { return (unlockablesLeft + ITEMS_PER_PACK - 1) / ITEMS_PER_PACK; }

 private:
  void Booked(bool success, const User::CardPackData& opened);
  void PlayBurst();
  void TurnOver(SceneObject& item, CardEffects* effects);
};

}  // namespace korvath
