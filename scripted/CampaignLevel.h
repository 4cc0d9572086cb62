#pragma once

#include <string>

namespace korvath {

// One campaign level, consulted by the engine at fixed points of the match.
class CampaignLevel {
 public:
  std::string levelID;
};

}  // namespace korvath
