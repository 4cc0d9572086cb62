#pragma once

#include <map>
#include <optional>
#include <string>

#include "cards/StatSize.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/EventHandlers.h"
#include "presentation/IEmbeddableInText.h"
#include "presentation/IPooledObject.h"
#include "presentation/ITooltipShower.h"

namespace korvath {

class Card;
class Counter;
class Image;
class ParticleEffect;
class PendingAction;
class SceneObject;

// A pooled widget of an icon, an optional frame and a number (or a text in its place). The
// rules read gold, victory points and income from such widgets through `amount`.
class Stat : public Component,
             public ITooltipShower,
             public IPooledObject,
             public IEmbeddableInText,
             public IPointerEnterHandler,
             public IPointerExitHandler {
 public:
  // Parts of the template.
  Ref<Counter> counter;
  Ref<Image> bgImage;  // the frame; also the part that pops
  Ref<Image> icon;
  Ref<ParticleEffect> _trail;
  std::string trailTemplate;

  bool noPop = false;
  bool noAutoPop = false;  // Add and Set do not pop
  bool noMoveLayerWhenPop = false;
  // Set-up on first activation, for widgets placed in the scene.
  std::string autoInitSpriteKey;
  std::string autoInitFrameSpriteKey;
  StatSize autoInitSize = StatSize::SIZE_CARD_STAT;
  bool autoInitHasValue = true;
  bool hasText = true;
  std::string spriteKey;
  std::string tooltipOverride;
  std::string burstTemplate;  // particle effect played when the value rises; empty for none
  AudioClipPtr burstAudioClip;

  static const std::map<StatSize, StatSizeData> statSizes;

  // Set-up.
  // The one way of making a stat widget: from the pool, set up, under parent (none: the
  // flying-icon layer) keeping its local placement.
  static Stat* AddStat(SceneObject* parent, std::optional<int> value, const std::string& spriteKey,
                       std::optional<std::string> overrideText, const std::string& frameSpriteKey, StatSize size);
  void SetupStat(std::optional<int> value, const std::string& spriteKey, std::optional<std::string> overrideText,
                 const std::string& frameSpriteKey, StatSize size);
  void SetIconSprite(const std::string& key);
  void ResizeIconOnly(StatSize size);
  void TweakIconVerticalPosition(float y);
  void TweakTextVerticalPosition(float y);
  void TweakTextHorizontalPosition(float x);
  static void ValidateSize(Image& image);

  // Value.
  int amount() const;
  void Add(PendingAction* invoker, int value);
  void Set(PendingAction* invoker, int value);
  std::optional<std::string> overrideText() const;
  void SetOverrideText(const std::string& text);
  void RefreshUI();
  Card* damageTarget() const;  // none once that card is destroyed
  void SetDamageTarget(Card* card) { _damageTarget = card; }

  // Look.
  void SetStatColor(Color newColor);
  void ColorBuffed();
  void ColorDebuffed();
  void ColorDefault();
  void ColorExtraCost();
  void LimitStatTextSize(int size);
  void StartTrail();
  void Pop(PendingAction* invoker);
  void PlayBurst();
  void MoveToStatLayer();
  void MoveToDefaultLayer();
  void MoveToDefaultLayer(float delay);

  // The tooltip text, from the override or the sprite key.
  std::string TooltipText() const;

  // Pool and pointer.
  void OnGetFromPool() override {}
  void OnReleaseToPool() override;
  void Release() override;
  SceneObject* GetSceneObject() override;
  Component& pooledComponent() override { return *this; }
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

  void Start() override;

 private:
  std::string KeyTooltipText() const;
  bool InSkillText() const;  // the skill text shows the tooltips of the icons in it

  Ref<Card> _damageTarget;
};

}  // namespace korvath
