#pragma once

#include <string>
#include <vector>

#include "engine/MatchCampaign.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "scripted/Campaign.h"

namespace korvath {

// Builds the two campaigns and their twelve levels when it is made, and answers lookups. One per
// scene; the levels live as long as it does. It is the match's MatchCampaign.
class CampaignManager : public Component, public MatchCampaign {
 public:
  static constexpr InContext<&MatchContext::campaignManager> instance{};
  static constexpr bool ENABLED = true;  // false: the shell shows "Coming soon" instead of the campaigns view

  CampaignManager();
  ~CampaignManager() override;

  std::vector<Campaign> campaigns;

  const Campaign* GetCampaignByID(const std::string& campaignID) const;  // none when no campaign has the id
  int GetCampaignLevelIndex(const CampaignLevel& level) const;            // -1 when no campaign holds it
  const Campaign* GetCampaignForLevel(const CampaignLevel& level) const;
  // The level of a level id such as "newtricks_3"; none for any other text.
  CampaignLevel* GetCampaignLevelByID(const std::string& levelID) const override;
  // Every level id, campaign by campaign in play order; also before any manager is made.
  static const std::vector<std::string>& AllLevelIDs();
  static bool IsLevelID(const std::string& levelID);

 private:
  static std::vector<Campaign> BuildCampaigns();  // the two campaigns and their twelve levels
};

}  // namespace korvath
