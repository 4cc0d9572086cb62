#pragma once

#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class IconInText;
class SceneObject;
class Text;

// The rules screen: a row of tabs, one per page under contentParent (the page's object name is
// the tab's caption), a sample card and two sample rival cards. The dialog layer makes it once
// (DialogManager::ToggleReferenceSheet) and then only hides and shows it.
class ReferenceSheet : public Component {
 public:
  static constexpr InContext<&MatchContext::referenceSheet> instance{};  // the last one made

  Ref<SceneObject> cardParent;
  Ref<SceneObject> rivalCardParent1;
  Ref<SceneObject> rivalCardParent2;
  std::vector<Ref<IconInText>> iconInTexts;
  Ref<SceneObject> buyingReference;
  Ref<SceneObject> combatReference;
  std::string rivalCardTemplate;
  std::string filterButtonTemplate;  // carries a FilterButton
  Ref<SceneObject> filterButtonsParent;
  Ref<SceneObject> contentParent;
  Ref<SceneObject> scienceSection;
  Ref<Text> abilitiesText;
  Ref<Text> cardPacksText;

  ReferenceSheet();
  ~ReferenceSheet() override;
  void Start() override;

  void LoadPage(int index);
  void HandleFilterButtonClick(int selected);
  void RefreshButtons();
  void HandleBackButton();

  int shownPage() const { return _shownPage; }

 private:
  void MakeTabs();
  void MakeSampleCard();
  void MakeSampleRivals();

  int _shownPage = -1;
};

}  // namespace korvath
