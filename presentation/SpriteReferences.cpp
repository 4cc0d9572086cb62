#include "presentation/SpriteReferences.h"

#include <charconv>
#include <cmath>

#include "engine/AnimationManager2.h"
#include "platform/runtime/SceneObject.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "services/LogError.h"

namespace korvath {
namespace {

// The shortest decimal form of a width: 45, 44.5.
std::string WidthText(float width) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, width);
  return std::string(buffer, result.ptr);
}

}  // namespace

SpriteReferences* SpriteReferences::instance = nullptr;

SpriteReferences::SpriteReferences() { instance = this; }

SpriteReferences::~SpriteReferences() {
  if (instance == this) instance = nullptr;
}

void SpriteReferences::SetSprite(const std::string& key, Image& image) {
  SpriteReferences& self = *instance;
  auto show = [&image](const std::string& sprite) {
    if (image.sprite != sprite) image.sprite = sprite;
  };
  int w = static_cast<int>(std::floor(image.gameObject().rect().width));
  if (w % 10 != 0) {
    LogError::Log("sprite reference " + key + " at rect width " + std::to_string(w) + " not multiple of 10", false);
    show(self.notFoundSprite);
    return;
  }
  float x = self.scaleFactor * static_cast<float>(w);
  if (static_cast<long long>(std::floor(10 * x)) % 10 != 0) {
    LogError::Log("sprite reference " + key + " at width " + WidthText(x) + " not round number", false);
    show(self.notFoundSprite);
    return;
  }
  // A strict lookup finds exactly the known keys at valid widths; asking that directly spares
  // building the sprite itself.
  if (self.registry && self.registry->Knows(key) && SpriteRegistry::IsValidWidth(static_cast<int>(x))) {
    show(key);
    return;
  }
  if (key != "defaultStatFrame") LogError::Log("sprite reference " + key + " at width " + WidthText(x) + " not found", false);
  show(self.notFoundSprite);
}

std::string SpriteReferences::GetSpriteKeyForType(const std::string& type) {
  return type == "Ruins" ? "Q" : type.substr(0, 1);
}

void SpriteReferences::Pop(PendingAction2* invoker, SceneObject* transform, std::function<void()> onComplete) {
  TweenPtr pop = Tweens::Scale(transform, {2, 2}, AnimationManager2::POP_DURATION());
  pop->SetLoops(2, LoopType::Yoyo);
  Ref<SceneObject> target(transform);
  pop->OnComplete([target, onComplete = std::move(onComplete)] {
    if (target) target->localScale = {1, 1};
    if (onComplete) onComplete();
  });
  AnimationManager2::AddTween(std::move(pop), invoker);
}

std::string SpriteReferences::GetSpriteKeyForTypeBG(const std::string& type) { return GetSpriteKeyForType(type) + "BG"; }

}  // namespace korvath
