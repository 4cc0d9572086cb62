/*
 * Shows the profile's count of unopened packs and glows while there is at least one or the caller
 * forces it; without a main menu the count is 0.
 */
#include "shell/CardPack.h"

#include <string>

#include "platform/ui/Text.h"
#include "presentation/GlowBadge.h"
#include "shell/MainMenuManager.h"

namespace korvath {

void CardPack::RefreshUI(bool forceGlow) {
  const int packs = MainMenuManager::instance ? MainMenuManager::instance->user.cardPacks : 0;
  if (GlowBadge* glow = GetComponent<GlowBadge>()) {
    if (forceGlow || packs >= 1) glow->StartGlow();
    else glow->StopGlow();
  }
  if (countText) countText->text = std::to_string(packs);
}

}  // namespace korvath
