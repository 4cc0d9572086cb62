// The level record: its scripted turns, the values derived from its place in a campaign, and the
// progress predicates of the campaign views.
#include "scripted/CampaignLevel.h"

#include "engine/LogError.h"
#include "scripted/CampaignManager.h"

namespace korvath {

void CampaignLevel::AddScriptedTurn(int turn, const std::string& aiBuyCardID, const CardIDs& aiDraftCards,
                                    const CardIDs& humanDraftCards, const std::string& emote) {
  // emplace leaves an existing entry untouched, so on a duplicate the first turn stays and the
  // second is logged and dropped.
  if (!scriptedTurns.emplace(turn, ScriptedTurn{aiBuyCardID, aiDraftCards, humanDraftCards, emote}).second)
    LogError::Log("scripted turn " + std::to_string(turn) + " added twice", true);
}

int CampaignLevel::levelIndex() const {
  return CampaignManager::instance ? CampaignManager::instance->GetCampaignLevelIndex(*this) : -1;
}

const Campaign* CampaignLevel::campaign() const {
  return CampaignManager::instance ? CampaignManager::instance->GetCampaignForLevel(*this) : nullptr;
}

// The level at index 3 of "newtricks" gives "newtricks_3", the form that GetCampaignLevelByID
// compares with.
std::string CampaignLevel::levelID() const {
  const Campaign* held = campaign();
  return held ? held->campaignID + "_" + std::to_string(levelIndex()) : "";
}

// Parts count from 0, so the level at index 3 is in part 1 and needs numParts of at least 2.
bool CampaignLevel::IsOwned(const Progress* data) const { return data && partNumber() < data->numParts; }

bool CampaignLevel::HasAlreadyBeaten(const Progress* data) const {
  return IsOwned(data) && data->levelCompleted >= levelIndex();
}

bool CampaignLevel::HasAlreadyClaimed(const Progress* data) const { return data && data->levelClaimed >= levelIndex(); }

// With levelCompleted 3 and levelClaimed 2, the level at index 3 is claimable and the one at index
// 2 no longer is.
bool CampaignLevel::IsClaimable(const Progress* data) const {
  return HasAlreadyBeaten(data) && data->levelClaimed < levelIndex();
}

// The level before must be both beaten and claimed: index 2 needs both values at 1 or more, so an
// unclaimed reward blocks the next level.
bool CampaignLevel::IsPlayable(const Progress* data) const {
  int index = levelIndex();
  return IsOwned(data) && data->levelCompleted >= index - 1 && data->levelClaimed >= index - 1;
}

}  // namespace korvath
