#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

namespace korvath {

class Card;
class Image;
class PendingAction;
class SceneObject;

// A glowing frame laid over a card, a stat or a button. Match rings animate under a node of
// the action tree; pulse rings (tutorials) loop on their own.
class FocusRing : public Component {
 public:
  static constexpr float PULSE_SCALE = 1.25f;
  static constexpr float PULSE_SECONDS = 0.75f;

  Ref<SceneObject> source;  // the object the ring was laid over, as the caller passed it
  Ref<Image> image;
  std::string secondarySprite;  // every ring but pulse rings over stats
  std::string thinSprite;       // pulse rings over stats
  std::vector<TweenPtr> tweens;  // killed when the ring goes

  // The invoker may be none for pulse rings.
  static FocusRing* FocusOn(PendingAction* invoker, SceneObject* source, bool primary, bool pulse);
  // Fades out under the invoker, then destroys the ring; with no invoker under a new root.
  void RemoveFocus(PendingAction* invoker);
  void RemoveFocusImmediately();

  // The card's ability-highlight object, which primary rings are laid over.
  static SceneObject& HighlightOf(Card& card);
};

}  // namespace korvath
