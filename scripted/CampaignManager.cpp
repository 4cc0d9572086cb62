/*
 * Owns the campaigns and translates between level objects, their indexes and their text ids. A
 * level stores neither index nor id; both follow from its place in its campaign's list, found by
 * comparing addresses. BuildCampaigns serves the constructor and also the static id list, which
 * therefore works without an instance.
 */
#include "scripted/CampaignManager.h"

#include <algorithm>
#include <memory>

#include "scripted/CampaignLevels.h"

namespace korvath {
namespace {

// Each level class twice: the Normal level, then the Hard one.
template <class... Levels>
void AddLevels(Campaign& campaign) {
  (..., (campaign.levels.push_back(std::make_unique<Levels>(false)),
          campaign.levels.push_back(std::make_unique<Levels>(true))));
}

}  // namespace

// The campaigns are complete before either instance is set, so lookups through them find the full
// lists.
CampaignManager::CampaignManager() : campaigns(BuildCampaigns()) {
  instance = this;
  MatchCampaign::instance = this;
}

std::vector<Campaign> CampaignManager::BuildCampaigns() {
  std::vector<Campaign> built;
  built.reserve(2);
  // The order of the classes fixes the indexes: the second class gets 2 and 3. Reordering would
  // change level ids and the meaning of saved progress, which is stored as an index.
  AddLevels<PrinceInHidingCampaignLevel, CollapsibleBridgeCampaignLevel, DanseMacabreCampaignLevel>(
      built.emplace_back("newtricks", "Old Rivals, New Tricks"));
  AddLevels<MartyrCampaignLevel, OpenBordersCampaignLevel, SacredRelicCampaignLevel>(
      built.emplace_back("conflictoffaith", "Conflict of Faith"));
  return built;
}

// The checks keep a manager that has since taken over the instance from being cleared by the old
// one.
CampaignManager::~CampaignManager() {
  if (instance == this) instance = nullptr;
  if (MatchCampaign::instance == this) MatchCampaign::instance = nullptr;
}

const Campaign* CampaignManager::GetCampaignByID(const std::string& campaignID) const {
  for (const Campaign& campaign : campaigns)
    if (campaign.campaignID == campaignID) return &campaign;
  return nullptr;
}

int CampaignManager::GetCampaignLevelIndex(const CampaignLevel& level) const {
  for (const Campaign& campaign : campaigns)
    for (size_t i = 0; i < campaign.levels.size(); ++i)
      if (campaign.levels[i].get() == &level) return static_cast<int>(i);
  return -1;
}

const Campaign* CampaignManager::GetCampaignForLevel(const CampaignLevel& level) const {
  for (const Campaign& campaign : campaigns)
    for (const auto& held : campaign.levels)
      if (held.get() == &level) return &campaign;
  return nullptr;
}

// The text must match exactly: "newtricks_3" is found, "newtricks_03" is not.
CampaignLevel* CampaignManager::GetCampaignLevelByID(const std::string& levelID) const {
  for (const Campaign& campaign : campaigns)
    for (size_t i = 0; i < campaign.levels.size(); ++i)
      if (levelID == campaign.campaignID + "_" + std::to_string(i)) return campaign.levels[i].get();
  return nullptr;
}

// Builds a temporary set of campaigns on the first call and keeps just their ids, so later calls
// cost nothing.
const std::vector<std::string>& CampaignManager::AllLevelIDs() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> all;
    for (const Campaign& campaign : BuildCampaigns())
      for (size_t i = 0; i < campaign.levels.size(); ++i) all.push_back(campaign.campaignID + "_" + std::to_string(i));
    return all;
  }();
  return ids;
}

bool CampaignManager::IsLevelID(const std::string& levelID) {
  const std::vector<std::string>& ids = AllLevelIDs();
  return std::find(ids.begin(), ids.end(), levelID) != ids.end();
}

}  // namespace korvath
