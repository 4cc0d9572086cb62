#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scripted/CampaignLevel.h"

namespace korvath {

// A fixed sequence of scripted matches: the key of the campaign, its title and its levels in play
// order (index 2k the Normal and 2k+1 the Hard level of part k). The campaign owns its levels.
class Campaign {
 public:
  Campaign(std::string campaignID, std::string campaignName)
      : campaignID(std::move(campaignID)), campaignName(std::move(campaignName)) {}

  std::string campaignID;
  std::string campaignName;
  std::vector<std::unique_ptr<CampaignLevel>> levels;
};

}  // namespace korvath
