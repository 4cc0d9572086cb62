#pragma once

#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class FocusRing;
class PendingAction;
class SceneObject;

// Holds the ring and arrow templates, the two layers highlights live in, and the match's
// current card rings: one over the primary card of an ability, one over each card it affects.
class FocusManager : public Component {
 public:
  static constexpr InContext<&MatchContext::focusManager> instance{};

  std::string focusRingTemplate;
  Ref<SceneObject> gameFocusRingParent;
  Ref<SceneObject> menuFocusRingParent;
  std::string focusArrowTemplate;
  Ref<FocusRing> _focusRing;
  std::vector<Ref<FocusRing>> _secondaryFocusRings;

  FocusManager();
  ~FocusManager() override;

  static SceneObject* GetFocusParent();
  // The rings show exactly card as primary and secondaryCards as secondary; only what differs
  // changes. Pauses on the card when the highlight arrives at a new card, or with forcePause.
  void FocusCards(PendingAction* invoker, Card* card, const std::vector<Card*>& secondaryCards, float pauseDelay,
                  bool forcePause);
  void ClearCardFocus(PendingAction* invoker);

 private:
  static Card* SourceCard(const FocusRing& ring);
  static void AddPauseStep(PendingAction* invoker, float seconds);
};

}  // namespace korvath
