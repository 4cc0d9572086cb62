#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"

namespace korvath {

class AlphaGroup;
class Image;
class PendingAction;
class Text;

// The phase banner: five phase labels, each inside an image. A change of phase fades the banner
// in, dims the old label, lights the new one with a pulse and fades the banner out; the engine's
// chain waits for the banner to go.
class PhaseDisplay : public Component {
 public:
  static constexpr int BUILD = 0;
  static constexpr int CONQUER = 1;
  static constexpr int WAR = 2;
  static constexpr int SCORE = 3;
  static constexpr int RESTORE = 4;

  std::vector<Ref<Text>> texts;  // by phase number
  Ref<AlphaGroup> group;
  int currentPhase = -1;
  Color offColor;
  Color onColor;
  Color imageOffColor;
  Color imageOnColor;

  PhaseDisplay();

  void Init();
  void ShowPhase(PendingAction* invoker, int phase);

 private:
  Text* Label(int phase) const;
  static Image* ImageOf(Text* label);  // the nearest image among the label's ancestors
};

}  // namespace korvath
