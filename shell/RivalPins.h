#pragma once

namespace korvath {

class User;

// The booking of pin changes: a rival record marked dirty goes to the backend and keeps its mark
// until the backend (or, offline, the save file) has it, so a failed save is sent again at the
// next call.
class RivalPins {
 public:
  static void SaveDirty(User& user);
};

}  // namespace korvath
