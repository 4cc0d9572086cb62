#pragma once

#include "scripted/CampaignLevel.h"

namespace korvath {

// The six campaign stories, each built once as its Normal and once as its Hard level. Each only
// fills the record in its constructor (one file per story).

// First campaign, "newtricks".
class PrinceInHidingCampaignLevel : public CampaignLevel {
 public:
  explicit PrinceInHidingCampaignLevel(bool hardVersion);
};

class CollapsibleBridgeCampaignLevel : public CampaignLevel {
 public:
  explicit CollapsibleBridgeCampaignLevel(bool hardVersion);
};

class DanseMacabreCampaignLevel : public CampaignLevel {
 public:
  explicit DanseMacabreCampaignLevel(bool hardVersion);
};

// Second campaign, "conflictoffaith".
class MartyrCampaignLevel : public CampaignLevel {
 public:
  explicit MartyrCampaignLevel(bool hardVersion);
};

class OpenBordersCampaignLevel : public CampaignLevel {
 public:
  explicit OpenBordersCampaignLevel(bool hardVersion);
};

class SacredRelicCampaignLevel : public CampaignLevel {
 public:
  explicit SacredRelicCampaignLevel(bool hardVersion);
};

}  // namespace korvath
