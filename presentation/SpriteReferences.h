#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

class Image;
class PendingAction;
class SceneObject;
class SpriteRegistry;

// Sets images' sprites by key for the width they are drawn at, names the sprite keys of card
// types and runs the pop of icons. The registry (set on the scene) is the table of keys and
// widths.
class SpriteReferences : public Component {
 public:
  static constexpr InContext<&MatchContext::spriteReferences> instance{};

  float scaleFactor = 1;  // screen pixels per canvas unit, set by the screen scaler
  const SpriteRegistry* registry = nullptr;
  bool usingHiResOnly = false;  // rival portraits use their key with "72" appended
  std::string notFoundSprite = "notFound";
  std::string tooltipBGSprite = "tooltipBG";

  SpriteReferences();
  ~SpriteReferences() override;

  // Gives the image the sprite of key for its width (floored, times scaleFactor), or the
  // not-found sprite with an error line.
  static void SetSprite(const std::string& key, Image& image);
  static std::string GetSpriteKeyForType(const std::string& type);
  static std::string GetSpriteKeyForTypeBG(const std::string& type);
  // Under the invoker: scales the object to (2, 2) over POP_DURATION and back, then sets scale 1
  // and runs onComplete.
  static void Pop(PendingAction* invoker, SceneObject* transform, std::function<void()> onComplete);

 private:
  // Whether the registry has key. Found keys are remembered, one slot each by the key's length
  // and end letters, so the sprites set again and again skip the registry's own hashing. A
  // registry only gains keys, so a found key stays found; another registry starts over.
  bool RegistryKnows(const std::string& key);

  static constexpr size_t kKnownSlots = 128;
  const SpriteRegistry* knownIn_ = nullptr;
  std::array<std::string, kKnownSlots> known_;
};

}  // namespace korvath
