/*
 * Switches a promotion between a pulsing badge, a dialog with a store link, and hidden. Badge and
 * dialog are never switched on together, and the endless pulse is stopped before either one is
 * changed.
 */
#include "shell/ZimbrelPromo.h"

#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

void Metric(const char* category) {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, 1, "", "");
}

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ZimbrelPromo::Start() { ShowDancing(); }

void ZimbrelPromo::StopDance() {
  if (dancingParent) Tweens::KillTweensOf(dancingParent.Get());
}

void ZimbrelPromo::ShowDancing() {
  Metric(MetricsManager::USER_EVENT_ZimbrelPromoShow);
  Show(dialogParent, false);
  Show(dancingParent, true);
  StopDance();
  if (SceneObject* badge = dancingParent.Get()) {
    // The stopped tween may have left the badge stretched, so the scale is reset before a new one
    // starts.
    badge->localScale = {1, 1};
    // The height swings between 1 and 1.25, half a second each way, until StopDance ends it.
    Tweens::ScaleY(badge, 1.25f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
  }
}

void ZimbrelPromo::Hide() {
  StopDance();
  Show(dancingParent, false);
  Show(dialogParent, false);
}

void ZimbrelPromo::ShowDialog() {
  StopDance();
  Show(dialogParent, true);
  Show(dancingParent, false);
  Metric(MetricsManager::USER_EVENT_ZimbrelPromoShowDialog);
  // The link's callback may run after this component is gone, so it holds a Ref.
  Ref<ZimbrelPromo> self(this);
  if (MainMenuManager* menu = MainMenuManager::instance)
    menu->AddMarketingLinkToButton(urlButton.Get(), menu->webAddresses.zimbrelStore,
                                   MetricsManager::USER_EVENT_ZimbrelPromoViewURL, std::nullopt, [self] {
                                     if (self) self->OnURLClick();
                                   });
}

void ZimbrelPromo::OnURLClick() {
  if (BackendClient::instance) BackendClient::instance->AddFlag(User::USERFLAG_NO_SHOW_ZIMBREL_1, nullptr, false);
  CloseDialog();
}

void ZimbrelPromo::CloseDialog() { Show(dialogParent, false); }

}  // namespace korvath
