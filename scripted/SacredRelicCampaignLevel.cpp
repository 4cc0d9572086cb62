// Holy Calamity: Nairi turns to the past to avert a terrible future…
#include "scripted/CampaignLevels.h"

namespace korvath {

// Prepares the level from shared data, then applies the difficulty's reward, emotes and point
// offset, and finally queues the script. The scoring rule and the Gems resource are the same on
// both difficulties, so they are set before the first branch.
SacredRelicCampaignLevel::SacredRelicCampaignLevel(bool hard) {
  hardVersion = hard;
  partName = "Holy Calamity";
  flavorText = "Nairi turns to the past to avert a terrible future…";
  aiRivalID = "nairi";
  aiUnlockedCards = CardIDs{"legion", "survivors", "leviathans", "thehorde", "theundying", "reinforcements",
      "chariots", "dragoons", "shocktroops", "abominablebeast", "cataphracts", "holyknights", "standardbearer",
      "sunssisters", "thefourhorsemen", "theassacani", "warelephants", "joust", "storyofjojo", "exotictrinkets",
      "tradecaptial", "shadowsociety", "palaceofriches", "colloseum", "inconceivablewonder", "pyramidofages",
      "100daysfestival", "herostomb", "stonetablebroken", "costlycathedral", "anointedwalls", "raindancers",
      "templeofprotection", "templeofcommerce", "templeofwar", "mausoleum", "pantheon", "templeofwisdom",
      "blesseddefenders", "kingmaker", "merficulmedics", "guildofmasons", "masterbuilder", "weaponsmith",
      "guildoftraders", "greatcouncil", "redoubt", "stonewall", "walledoutpost", "watchtower", "moat",
      "ramparts", "makeshiftbarricade", "stoneguardians", "cyclopeanwalls", "guardtower", "sacrificialoutpost",
      "stronghold", "collapsiblebridge", "silverfortress", "emperorswall", "citadel", "demongate",
      "fortoflastresort", "southernraids", "northernraids", "southerntrade", "merchantfleet", "taxcollectors",
      "barons"};
  deckExcludedCards = CardIDs{"warchantress", "silencers", "fortunetellers", "crusaders", "scouts",
      "smokeandmirrors", "mangonels", "valkyries", "onagers", "poisoner", "sneakytunneler", "shadowdancers",
      "hiddenagent", "vandal", "plaguebearer", "swiftassasin", "masterthief", "trench", "collapsiblebridge",
      "infernalfireworks"};
  // Sacredrelic is not among the unlocked cards above; the script names it on turn 4. These lists
  // make the AI try to keep it from ruin and to draw it again.
  aiTryNotToRuinCards = {"sacredrelic"};
  aiTryToRedrawCards = {"sacredrelic"};
  ruleText = ".a2. worth .v1. during scoring";
  aiStartResources = std::vector<std::string>{"Gems"};
  // Slightly more than half a point per attack, matching the two for one in ruleText. Attack 2
  // gives 1.002 and attack 3 gives 1.503, so an odd value lands just above the half instead of
  // exactly on it. The surplus is 0.001 per attack and would need 1000 attack to add a full point.
  vpPerMil = 0.501f;
  if (hard) {
    rewardType = RewardType::Card;
    rewardValue = 1;
    rewardID = "sacredrelic";
    winEmote = "I can no longer control the power of the relic...it will destroy us all!";
    lossEmote = "All sides declare a truce and agree never to use the relic again.";
    // Difficulty rests on this one number: the AI starts at 10 here and at -10 on normal, a swing
    // of 20 points. Starting resources and scripted cards do not differ.
    aiStartVP = 10;
  } else {
    rewardType = RewardType::RivalCard;
    rewardValue = 2;
    rewardID = "nairi";
    winEmote = "The power of the relic grows stronger...";
    lossEmote = "Perhaps I should allow the relic to take control...";
    aiStartVP = -10;
  }
  // The scripted turns, in increasing turn order.
  if (hard) {
    // The entries equal those of the normal script in turn, card and lists, with only the lines on
    // turns 0 and 4 changed. Edits to the sequence belong in both branches to keep the two alike.
    AddScriptedTurn(0, "learning", {}, {"stone", "crafts"}, "This time I will invoke the relic's full potential.");
    AddScriptedTurn(2, "watchtower", {}, {}, "");
    AddScriptedTurn(4, "sacredrelic", {}, {}, "Sacred relic...do your worst!");
    AddScriptedTurn(6, "silverfortress", {}, {}, "");
  } else {
    AddScriptedTurn(0, "learning", {}, {"stone", "crafts"},
        "So it falls to me to end this holy nightmare.  I may have an answer.");
    AddScriptedTurn(2, "watchtower", {}, {}, "");
    AddScriptedTurn(4, "sacredrelic", {}, {},
        "Behold a sacred relic so powerful I can stop this war...if I can control it!");
    AddScriptedTurn(6, "silverfortress", {}, {}, "");
  }
}

}  // namespace korvath
