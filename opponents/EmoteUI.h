#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class SceneObject;
class Text;

// One speech bubble beside a player's portrait: the emote's text and the sender's rival
// portrait, closed after its delay.
class EmoteUI : public Component {
 public:
  std::string rivalCardTemplate;  // the rival portrait; none: the bubble shows only the text
  Ref<SceneObject> rivalCardParent;
  Ref<Text> text;

  void Show(const std::string& emote, const std::string& rivalID, float closeDelay);
  void CloseNow();
  bool showing() const { return _showing; }
  SceneObject* rivalCard() const { return _rivalCardObject.Get(); }

 private:
  Ref<SceneObject> _rivalCardObject;
  bool _showing = false;
};

}  // namespace korvath
