#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Color.h"

namespace korvath {

class Image;
class Text;

// A tab or filter button: a caption, an optional icon and background by sprite key, and a
// selected look. One button is selected for the whole app; views refresh their own tabs.
class FilterButton : public Component {
 public:
  static constexpr InContext<&MatchContext::selectedFilterButton> selected{};  // the app's selected one, or none

  std::string type;  // not read
  std::string displayName;
  std::string spriteKey;    // the icon; empty hides it
  std::string bgSpriteKey;  // the background; empty hides it
  Ref<Text> text;
  Ref<Image> icon;
  Ref<Image> bgImage;
  Ref<Image> buttonImage;
  Ref<Image> selectedHighlightImage;
  bool isRivalButton = false;
  bool isBlueButton = false;
  std::any customData;
  std::function<void(const std::any&)> onClick;
  Color darkYellowColor{255 / 255.0f, 243 / 255.0f, 199 / 255.0f, 1};
  Color darkBlueColor{204 / 255.0f, 248 / 255.0f, 255 / 255.0f, 1};

  ~FilterButton() override;

  void Init(std::any data, const std::string& name, const std::string& iconSpriteKey, const std::string& bgKey,
            std::function<void(const std::any&)> onClickHandler, bool rivalButton);
  void RefreshUI(bool forceSelectedLook);
  void HandleClick();  // bound to the button's click in the template
};

}  // namespace korvath
