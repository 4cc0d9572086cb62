#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cards/RarityEnum.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"

namespace korvath {

class Button;
class Image;
class PendingAction;
class SceneObject;
class Stat;

// The purely visual effects of a card: particles, a shake, sorting layers while an effect
// plays, an idle float, a card-back cover and the collection views' science and lock icons.
class CardEffects : public Component {
 public:
  // Templates, set on the scene.
  std::string explosionTemplate;
  std::string landingDustTemplate;
  std::string newCardLandingDustTemplate;
  std::string glowTemplate;
  std::string pinnedCardGlowTemplate;
  std::string selectedGlowTemplate;
  std::string glowBurstTemplate;
  std::string pinnedCardGlowBurstTemplate;
  Ref<SceneObject> _glow;
  Ref<SceneObject> _selectedGlow;
  std::string cardBackTemplate;  // an image with one child image
  Ref<Image> cardBackImage;
  Ref<Stat> scienceCostStat;
  Ref<Stat> lockedStat;
  std::string craftButtonTemplate;
  Ref<Button> craftButton;

  // Local positions on the card.
  static constexpr Vec2 scienceCostPos{0, 32};
  static constexpr Vec2 scienceCostPosNoButton{0, 22};
  static constexpr Vec2 scienceCostLargerPos{0, 43};
  static constexpr Vec2 scienceCostLargerPosNoButton{0, 8};
  static constexpr Vec2 craftButtonPos{0, 0};
  static constexpr Vec2 craftButtonLargerPos{0, -1.5f};

  RarityEnum rarity() const;  // of the card on this object, else the starter rarity

  // Effects.
  void Shake(const AudioClipPtr& clip);
  void Explode();
  void LandingDust();
  void LandingDustNewCard();
  void MoveAndScaleTo(PendingAction* invoker, Vec2 pos, Vec2 scale);
  void StartFloating(float floatHeight);
  void StopFloating();
  void NewCardAnimation();

  // Glows.
  void StartGlow(bool pinnedCardGlow);
  void StopGlow(bool moveToDefaultLayer);
  void GlowBurst(bool pinnedCardBurst);
  void StartSelectedGlow();
  void StopSelectedGlow();

  // Sorting layers.
  void MoveToCardLayer();
  void MoveToHighestLayer();
  void MoveToDefaultLayer();
  void MoveToDefaultLayer(float delay);

  // Card back.
  void SetCardBackImageActive(bool enabled, const std::string& spriteKey,
                              const std::optional<std::string>& extraImageSpriteKey);
  bool IsCardBackImageActive() const;

  // Science cost, lock and craft button.
  void AddScienceStat(int scienceCost, bool larger, bool noButton, bool limitTextSize,
                      std::optional<Vec2> localPositionOverride);
  Stat* GetScienceStat() const;
  void RemoveScienceStat();
  void SetScienceTextColor(Color newColor);
  void AddLockedStat(std::optional<Vec2> localPositionOverride);
  void RemoveLockedStat();
  void AddCraftButton(std::function<void()> HandleCraftClick, bool larger);
  void SetCraftButtonActive(bool isActive);
  void RemoveCraftButton();

 private:
  void PlayParticle(const std::string& templateName, bool liftToCardLayer);
  void MoveToLayer(const char* sortingLayer);
  void DestroyAfter(SceneObject* object, float seconds);
};

}  // namespace korvath
