// The Martyr: Ziana is inspired by a brave soldier...
#include "scripted/CampaignLevels.h"

namespace korvath {

// Sets up both difficulties in one pass: shared lists and the special rule first, then rewards,
// emotes and the AI's head start, and last the scripted turns. The parameter hard drives both
// branches and is also stored in hardVersion.
MartyrCampaignLevel::MartyrCampaignLevel(bool hard) {
  hardVersion = hard;
  partName = "The Martyr";
  flavorText = "Ziana is inspired by a brave soldier...";
  aiRivalID = "ziana";
  aiUnlockedCards = CardIDs{"legion", "batteringram", "shieldwall", "angrymob", "faithlessbannermen", "phalanx",
      "spearmen", "warriorpoets", "survivors", "myrmidons", "pikemen", "leviathans", "thehorde",
      "reinforcements", "theundying", "sanctuary", "meditationhall", "prescientpriestess", "raindancers",
      "silencers", "templeofcommerce", "templeofprotection", "templeofwar", "mausoleum", "templeofwisdom",
      "pantheon", "blesseddefenders", "unholypractitioner", "mountedguard", "cataphracts", "holyknights",
      "standardbearer", "doomsdaymachine", "zealots", "arena", "colloseum", "merficulmedics", "apothecary",
      "cityguard", "weaponsmith", "siegetower", "silverfortress", "citadel", "demongate", "iron", "learning",
      "easterntrade", "southernraids", "southerntrade", "goldmine", "taxcollectors", "silvermine",
      "diamondmine", "barons"};
  deckExcludedCards = CardIDs{"berserkers", "smokeandmirrors", "scouts", "abominablebeast", "valkyries",
      "blindboltthrowers", "poisoner", "plaguebearer", "influentialtexts", "fortunetellers", "guerillas",
      "crusaders", "abominablebeast", "smokeandmirrors", "scorpions", "mangonels", "archers", "crossbows",
      "infernalfireworks", "longbows", "ballistas", "onagers", "sneakytunneler", "vandal", "trench"};
  // The title card does not appear in aiUnlockedCards; the script names it on turn 4 instead.
  // These two lists cover what the AI tries to do with it afterwards, avoiding its ruin and
  // seeking to redraw it.
  aiTryNotToRuinCards = {"martyr"};
  aiTryToRedrawCards = {"martyr"};
  ruleText = "Special: Conquest .v . worth double";
  // Applies to both difficulties, so it stands above the branch. The word "double" in ruleText is
  // fixed text, not derived from this value, so a multiplier of 3 would need new wording as well.
  conquestVPMultiplier = 2;
  if (hard) {
    rewardType = RewardType::Card;
    rewardValue = 1;
    rewardID = "martyr";
    winEmote = "His sacrifice turned the tide...we'll never forget him!";
    lossEmote = "No! I must take up his faith and lead a crusade to avenge him!";
    // The head start exists only on hard: 15 points, an income of 10 and Iron. The normal branch
    // assigns none of these three.
    aiStartVP = 15;
    aiStartIncome = 10;
    aiStartResources = std::vector<std::string>{"Iron"};
  } else {
    rewardType = RewardType::RivalCard;
    rewardValue = 2;
    rewardID = "ziana";
    winEmote = "He won us the battle! Maybe there's something to this new faith...";
    lossEmote = "He has fallen! Get him to an apothecary!";
  }
  // The scripted turns, in increasing turn order.
  if (hard) {
    // Both difficulties play the same cards on turns 0, 2, 4 and 6 with the same lists, and only
    // the spoken lines differ. A change to the card order therefore has to be made in both
    // branches.
    AddScriptedTurn(0, "horses", {"theatre", "wood", "commonthief"}, {"gems", "training"}, "");
    AddScriptedTurn(2, "southernraids", {}, {}, "");
    AddScriptedTurn(4, "martyr", {}, {}, "He's back! He fights on despite his wounds!");
    AddScriptedTurn(6, "silencers", {}, {}, "");
  } else {
    AddScriptedTurn(0, "horses", {"theatre", "wood", "commonthief"}, {"gems", "training"},
        "I have heard rumors of a new soldier in my army.");
    AddScriptedTurn(2, "southernraids", {}, {}, "");
    AddScriptedTurn(4, "martyr", {}, {}, "There he is. He follows a strange new faith.");
    AddScriptedTurn(6, "silencers", {}, {}, "His bravery and beliefs are inspiring.");
  }
}

}  // namespace korvath
