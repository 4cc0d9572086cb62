// The server pays each campaign level's reward from its own table: the table must name what the
// game's levels promise on their cards.
#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/CampaignManager.h"
#include "server/backend/Economy.h"

using namespace korvath;

TEST(CampaignRewardTableTest, TheServerPaysWhatEachLevelShows) {
  Runtime rt;
  CampaignManager* manager = rt.CreateObject("Campaigns")->AddComponent<CampaignManager>();
  for (const Campaign& campaign : manager->campaigns) {
    for (size_t i = 0; i < campaign.levels.size(); ++i) {
      SCOPED_TRACE(campaign.campaignID + "_" + std::to_string(i));
      const CampaignLevel& level = *campaign.levels[i];
      auto reward = server::Economy::CampaignLevelReward(campaign.campaignID, static_cast<int>(i));
      ASSERT_TRUE(reward);
      EXPECT_EQ(reward->rewardID, level.rewardID);
      EXPECT_EQ(reward->rivalCopies, level.rewardType == CampaignLevel::RewardType::RivalCard ? level.rewardValue : 0);
    }
    EXPECT_FALSE(server::Economy::CampaignLevelReward(campaign.campaignID, static_cast<int>(campaign.levels.size())));
  }
  EXPECT_FALSE(server::Economy::CampaignLevelReward("north", 0));
}
