#pragma once

namespace korvath {

class GameStatus;
class IBackendService;
class IRoomService;
class Runtime;

// The operators' status screen: the room counts of the server at the top, the recent events in
// five columns below. The services are the caller's and outlive the scene.
class StatusScene {
 public:
  static GameStatus* Build(Runtime& runtime, IRoomService* rooms, IBackendService* backend);
};

}  // namespace korvath
