#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "presentation/IRivalDisplay.h"
#include "presentation/ITooltipShower.h"

namespace korvath {

class CardEffects;
class Image;
class PendingAction;
class RivalCard;
class Text;

// What a view that shows rival cards offers their clicks (the pack-opening view implements it).
class IRivalCardClickHandler {
 public:
  virtual ~IRivalCardClickHandler() = default;
  virtual void HandleRivalCardClick(RivalCard& card) = 0;
};

// A rival's card: portrait, rarity frame, the name on full-size cards and a hover tooltip.
class RivalCard : public Component,
                  public IRivalDisplay,
                  public ITooltipShower,
                  public IPointerEnterHandler,
                  public IPointerExitHandler,
                  public IPointerClickHandler {
 public:
  Ref<Text> titleText;
  Ref<Image> cardImage;
  Ref<Image> bgImage;
  std::string rivalID;
  std::string titleTextOverride;
  std::optional<std::string> tooltip;
  std::optional<std::string> tooltipOverride;
  bool isFullSize = true;
  Ref<CardEffects> cardEffects;

  void Start() override;
  void SetRivalID(const std::string& newRivalID) { rivalID = newRivalID; }
  const std::string& GetRivalID() const { return rivalID; }
  void RefreshUI(PendingAction* invoker = nullptr);
  void ShowRival(const std::string& newRivalID) override {
    SetRivalID(newRivalID);
    RefreshUI();
  }

  SceneObject* GetSceneObject() override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void HandleClick();
  // Accepted and change nothing: rival cards are not crafted.
  void SetLevel(int) {}
  void AddScienceGainStatIfMaxLevel(bool) {}
  void HandleCraftClick() {}
  bool CanCraft() const { return false; }
};

}  // namespace korvath
