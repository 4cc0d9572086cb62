/*
 * Sends the rival records marked dirty to the backend, and clears a mark only after a successful
 * save of the pins the record still holds.
 */
#include "shell/RivalPins.h"

#include <string>
#include <vector>

#include "metagame/User.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"

namespace korvath {

void RivalPins::SaveDirty(User& user) {
  BackendClient* backend = BackendClient::instance;
  if (!backend) return;
  // Copies are taken before the first send, so this loop doesn't depend on the profile's records
  // staying unchanged while SetRivalData runs.
  std::vector<User::RivalData> dirty;
  for (const User::RivalData& rival : user.unlockedRivals)
    if (rival.dirty) dirty.push_back(rival);
  for (const User::RivalData& sent : dirty) {
    Ref<MainMenuManager> menu(MainMenuManager::instance.get());
    backend->SetRivalData(
        sent.rivalID, sent, 0,
        [menu, rivalID = sent.rivalID, pins = sent.pinnedCards](bool success) {
          if (!success || !menu) return;
          // Only the pins that were sent count as saved; a change made meanwhile stays marked.
          for (User::RivalData& rival : menu->user.unlockedRivals)
            if (rival.rivalID == rivalID && rival.pinnedCards == pins) rival.dirty = false;
        },
        false, true);
  }
}

}  // namespace korvath
