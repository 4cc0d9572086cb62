#pragma once

#include <functional>
#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

// The backend client: requests on the user's account, each with a completion callback.
class GameSparksManager : public Component {
 public:
  static constexpr InContext<&MatchContext::gameSparksManager> instance{};

  GameSparksManager();
  ~GameSparksManager() override;

  // Books a finished tutorial on the account; onComplete learns whether it is booked.
  void SetTutorialCompleted(const std::string& tutorialID, std::function<void(bool)> onComplete);
};

}  // namespace korvath
