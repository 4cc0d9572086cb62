/*
 * Chooses the sprite an image shows from a key and the width it is drawn at, and falls back to the
 * not-found sprite when either fails. SetSprite is static and works on the current instance, so
 * one must exist before the call. Pop stands apart: it hands a scale tween to AnimationManager.
 */
#include "presentation/SpriteReferences.h"

#include <charconv>
#include <cmath>

#include "engine/AnimationManager.h"
#include "engine/LogError.h"
#include "platform/runtime/SceneObject.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace korvath {
namespace {

// The shortest decimal form of a width: 45, 44.5.
std::string WidthText(float width) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, width);
  // to_chars writes no terminating zero, so the end pointer marks the length.
  return std::string(buffer, result.ptr);
}

}  // namespace

SpriteReferences::SpriteReferences() { instance = this; }

SpriteReferences::~SpriteReferences() {
  if (instance == this) instance = nullptr;
}

void SpriteReferences::SetSprite(const std::string& key, Image& image) {
  SpriteReferences& self = *instance;
  auto show = [&image](const std::string& sprite) {
    if (image.sprite != sprite) image.sprite = sprite;
  };
  int w = static_cast<int>(std::floor(image.gameObject().size().x));
  if (w % 10 != 0) {
    LogError::Log("sprite reference " + key + " at rect width " + std::to_string(w) + " not multiple of 10", false);
    show(self.notFoundSprite);
    return;
  }
  float x = self.scaleFactor * static_cast<float>(w);
  // The scaled width must be whole to one decimal: 50 at scale 1.5 gives 75, and 750 % 10 is 0; 50
  // at 0.75 gives 37.5, and 375 % 10 is 5, so it is refused.
  if (static_cast<long long>(std::floor(10 * x)) % 10 != 0) {
    LogError::Log("sprite reference " + key + " at width " + WidthText(x) + " not round number", false);
    show(self.notFoundSprite);
    return;
  }
  // A strict lookup finds exactly the known keys at valid widths; asking that directly spares
  // building the sprite itself.
  if (self.registry && self.RegistryKnows(key) && SpriteRegistry::IsValidWidth(static_cast<int>(x))) {
    show(key);
    return;
  }
  // A missing defaultStatFrame falls back without an error line.
  if (key != "defaultStatFrame") LogError::Log("sprite reference " + key + " at width " + WidthText(x) + " not found", false);
  show(self.notFoundSprite);
}

bool SpriteReferences::RegistryKnows(const std::string& key) {
  if (knownIn_ != registry) {
    known_.fill({});
    knownIn_ = registry;
  }
  // An empty key would match an unused slot, and it has no end letters to read.
  if (key.empty()) return false;
  const size_t letters = static_cast<unsigned char>(key.front()) * 7 + static_cast<unsigned char>(key.back()) * 3;
  std::string& slot = known_[(key.size() * 31 + letters) % kKnownSlots];
  if (slot == key) return true;
  if (!registry->Knows(key)) return false;
  // A key sharing the slot is overwritten, which costs it one more registry lookup later.
  slot = key;
  return true;
}

std::string SpriteReferences::GetSpriteKeyForType(const std::string& type) {
  return type == "Ruins" ? "Q" : type.substr(0, 1);
}

void SpriteReferences::Pop(PendingAction* invoker, SceneObject* transform, std::function<void()> onComplete) {
  TweenPtr pop = Tweens::Scale(transform, {2, 2}, AnimationManager::POP_DURATION());
  pop->SetLoops(2, LoopType::Yoyo);
  // The object may be destroyed during the tween; onComplete still runs then, without the scale
  // reset.
  Ref<SceneObject> target(transform);
  pop->OnComplete([target, onComplete = std::move(onComplete)] {
    if (target) target->localScale = {1, 1};
    if (onComplete) onComplete();
  });
  AnimationManager::AddTween(std::move(pop), invoker);
}

std::string SpriteReferences::GetSpriteKeyForTypeBG(const std::string& type) {
  std::string key = GetSpriteKeyForType(type);
  key += "BG";
  return key;
}

}  // namespace korvath
