// The Prince-in-Hiding: Lorenzo attempts to find a successor...
#include "scripted/CampaignLevels.h"

namespace korvath {

// Configures the level in the order shared data, difficulty settings, script. On hard the match
// opens from a prepared position, so its settings and its script depend on each other: cards
// placed in the starting district are not played again by a scripted turn.
PrinceInHidingCampaignLevel::PrinceInHidingCampaignLevel(bool hard) {
  hardVersion = hard;
  partName = "The Prince-in-Hiding";
  flavorText = "Lorenzo attempts to find a successor...";
  aiRivalID = "lorenzo";
  aiUnlockedCards = CardIDs{"batteringram", "shieldwall", "angrymob", "warriorpoets", "crusaders", "leviathans",
      "gladiators", "legion", "phalanx", "thehorde", "imperialguard", "theundying", "mountedguard",
      "skirmisher", "cataphracts", "holyknights", "theassacani", "warelephants", "horsearchers", "chariots",
      "conquistadors", "huntresses", "dragoons", "shocktroops", "armsdealers", "gamblinghall", "patrons",
      "moneylender", "apothecary", "cityguard", "weaponsmith", "greatcouncil", "kingmaker", "merficulmedics",
      "guildofartists", "guildoftraders", "horses", "iron", "training", "easterntrade", "northerntrade",
      "southerntrade", "jewelmine", "taxcollectors", "easternraids", "silvermine", "goldmine", "diamondmine",
      "barons", "southernraids", "westernraids", "scorpions", "lightcatapults", "heavycatapults", "onagers",
      "ballistas", "grandcauseway", "theatre", "epicofgil", "royaljoust", "colloseum", "inconceivablewonder",
      "arena", "joust", "herostomb", "hallowedground", "silencers", "warchantress", "stonewall", "ramparts",
      "cyclopeanwalls", "stronghold", "emperorswall", "siegetower", "moat", "citadel"};
  deckExcludedCards = CardIDs{"pikemen", "guerillas", "spearmen", "scouts", "fearlesslancers",
      "abominablebeast", "valkyries", "blindboltthrowers", "fireworks", "caltrops", "infernalfireworks",
      "poisoner", "horsethief", "gleefuldestroyer", "plaguebearer", "mangonels", "influentialtexts",
      "fortunetellers", "prescientpriestess", "trench"};
  // The title card is missing from aiUnlockedCards. It reaches the AI through the starting
  // district on hard and through turn 2 of the normal script, and these lists guide how the AI
  // treats it later.
  aiTryNotToRuinCards = {"princeinhiding"};
  aiTryToRedrawCards = {"princeinhiding"};
  winEmote = "The Prince has proved his worth! Now I can retire in peace!";
  lossEmote = "Ah well, the search begins anew. What was I looking for again?";
  if (hard) {
    ruleText = "Special: Starts on turn 5";
    rewardType = RewardType::Card;
    rewardValue = 1;
    rewardID = "princeinhiding";
    // The negative value puts the AI behind on points at the start, while both sides get the same
    // 13 gold. Only the AI's income is set here; the human's is left as it was.
    aiStartVP = -6;
    aiStartGold = 13;
    humanStartGold = 13;
    aiStartIncome = 10;
    aiStartResources = std::vector<std::string>{"Gems", "Horses"};
    // Princeinhiding, navalblockade and weaponsmith are the cards the normal script plays on turns
    // 2, 4 and 6. Having them in place from the start stands in for those turns.
    aiStartDistrictCards = CardIDs{"weaponsmith", "navalblockade", "princeinhiding", "guildofartists"};
    humanStartDistrictCards = CardIDs{"gems", "training", "phalanx", "meditationhall"};
  } else {
    rewardType = RewardType::RivalCard;
    rewardValue = 2;
    rewardID = "lorenzo";
  }
  // The scripted turns, in increasing turn order.
  if (hard) {
    // The only hard entry names no card and just delivers a line. Counting from 0, as the normal
    // script does, turn 4 is the fifth turn, in step with ruleText.
    AddScriptedTurn(4, "", {}, {}, "The Prince lives to fight again! This time I have trained him even better!");
  } else {
    AddScriptedTurn(0, "gems", {}, {},
        "It is past time I retire. It is a good thing I have been training a successor in secret.");
    AddScriptedTurn(2, "princeinhiding", {}, {}, "I now introduce my chosen heir, the Prince!");
    AddScriptedTurn(4, "navalblockade", {}, {"easterntrade", "easternraids"}, "");
    AddScriptedTurn(6, "weaponsmith", {}, {}, "");
  }
}

}  // namespace korvath
