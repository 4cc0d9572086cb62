/*
 * Handles what an open dialog does until it is gone. A button handler sets its pressed flag before
 * Close, because Close runs onSubmit, which reads the flags, and then cleans up unless manualClose
 * is set. ManualClose and link buttons go straight to the clean-up and skip the callback. The
 * other methods restyle parts that a template may lack, move the dialog to another layer, or point
 * an arrow at an object.
 */
#include "presentation/Dialog.h"

#include <vector>

#include "cards/Card.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/FocusArrow.h"
#include "presentation/PointerDownHandler.h"
#include "presentation/PresentationSeams.h"

namespace korvath {
namespace {

// The pointer-down trigger of a link button: it acts on press, not on release.
class PointerDownTrigger : public Component, public IPointerDownHandler {
 public:
  std::function<void()> onPointerDown;
  void OnPointerDown(const PointerEventData&) override {
    if (onPointerDown) onPointerDown();
  }
};

bool Visible(const Ref<Button>& button) { return button && button->gameObject().activeInHierarchy(); }

}  // namespace

void Dialog::Close() {
  // The callback may destroy this dialog, so manualClose is read afterwards only if self still
  // refers to it.
  Ref<Dialog> self(this);
  if (onSubmit) onSubmit(this);
  if (self && !manualClose) CleanUp();
}

// Ignores the manualClose flag, so this is how the owner of such a dialog finally takes it down.
void Dialog::ManualClose() { CleanUp(); }

void Dialog::CleanUp() {
  RemoveArrow();
  if (!IsAlive()) return;
  // The cards are gathered into a list of their own and released before the tree holding them is
  // destroyed.
  std::vector<Card*> cards = gameObject().GetComponentsInChildren<Card>(true);
  for (Card* card : cards) card->Release();
  DialogManager* manager = DialogManager::instance;
  // Cleared only if it names this dialog, so closing an older saving dialog keeps the newer one
  // tracked.
  if (manager && manager->lastSavingDialog == this) manager->lastSavingDialog.Reset();
  runtime().Destroy(&gameObject());
}

void Dialog::OnDestroy() {
  Tweens::KillTweensOf(this);
  Tweens::KillTweensOf(&gameObject());
  if (shakeTween) shakeTween->Kill();
}

void Dialog::HandleButton1() {
  button1Pressed = true;
  Close();
}

void Dialog::HandleButton2() {
  // Only button 2 demands filled fields; buttons 1 and 3 close whatever the fields hold.
  if (!Validate()) {
    Dialog* missing = DialogManager::instance->Show("Missing Information", "Please fill in all fields to continue.",
                                                    std::nullopt, "OK", std::nullopt, true, nullptr);
    missing->MoveToTopmost();
    return;
  }
  button2Pressed = true;
  Close();
}

void Dialog::HandleButton3() {
  button3Pressed = true;
  Close();
}

void Dialog::HandleEnter() {
  if (button3) return;  // the three-button dialog ignores Enter
  // Enter stands for the confirming button: button 1 when it is alone, button 2 whenever that
  // shows, nothing when neither does.
  if (Visible(button1) && !Visible(button2)) HandleButton1();
  else if (Visible(button2)) HandleButton2();
}

bool Dialog::Validate() const {
  // Absent and hidden fields pass, so a dialog without fields is valid; a single space counts as
  // text.
  for (const Ref<InputField>& input : {input1, input2, input3})
    if (input && input->gameObject().activeInHierarchy() && input->text().empty()) return false;
  return true;
}

void Dialog::HideMask() {
  if (mask) mask->color.a = 0;
}

void Dialog::SetBackgroundActive(bool active) {
  if (backgroundImage) backgroundImage->SetEnabled(active);
}

void Dialog::SetTitleTextColor(Color color) {
  if (titleText) titleText->color = color;
}

void Dialog::SetContentTextColor(Color color) {
  if (contentText) contentText->color = color;
}

void Dialog::CenterContentText() {
  if (contentText) contentText->alignment = Alignment::MiddleCenter;
}

void Dialog::MoveToTopmost() { gameObject().SetParent(DialogManager::instance->LiveTopmostLayer(), false); }

void Dialog::MoveToGDPRLayer() { gameObject().SetParent(DialogManager::instance->GDPRDialogParent.Get(), false); }

void Dialog::MoveBelowEffects() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) canvas = gameObject().AddComponent<Canvas>();
  // With its own sorting the dialog is ordered by the layer named here, not by its parent canvas.
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "Card";
}

void Dialog::ShowArrowAt(SceneObject* object) {
  Ref<SceneObject> target(object);
  EndOfFrame([this, target] {
    // Removing inside the deferred call means two requests in one frame still leave one arrow.
    RemoveArrow();
    _focusArrow = FocusArrow::ShowArrowAt(target.Get(), 0, 0, 0);
  });
}

void Dialog::RemoveArrow() {
  if (_focusArrow) _focusArrow->Remove();
  _focusArrow.Reset();
}

void Dialog::AddLinkToButton(Button* button, const std::string& url) {
  // Drops the handler wired by the template, so the release after the press does not also submit
  // the dialog.
  button->onClick.RemoveAllListeners();
  if (!button->GetComponent<PointerDownHandler>()) button->gameObject().AddComponent<PointerDownHandler>();
  auto* trigger = button->GetComponent<PointerDownTrigger>();
  if (!trigger) trigger = button->gameObject().AddComponent<PointerDownTrigger>();
  Ref<Dialog> self(this);
  // A second call on the same button reuses the trigger and replaces its url.
  trigger->onPointerDown = [self, url] {
    if (PresentationSeams::openPage) PresentationSeams::openPage(url);
    if (self && !self->manualClose) self->CleanUp();
  };
}

}  // namespace korvath
