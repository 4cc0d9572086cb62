// Dark Arts: Soraya experiments with a dark new style...
#include "scripted/CampaignLevels.h"

namespace korvath {

// Fills in the whole level at construction. Values shared by both difficulties come first, then
// one branch on hard sets the rule, reward and opening position, and a second queues the scripted
// turns. A field assigned in only one branch keeps its earlier value on the other difficulty, so a
// setting meant for both belongs above the branches.
DanseMacabreCampaignLevel::DanseMacabreCampaignLevel(bool hard) {
  hardVersion = hard;
  partName = "Dark Arts";
  flavorText = "Soraya experiments with a dark new style...";
  aiRivalID = "soraya";
  // Card IDs are plain strings, and spellings such as tradecaptial recur in other levels' lists
  // and scripts, so altering one copy turns it into a different ID.
  aiUnlockedCards = CardIDs{"commonthief", "masterthief", "horsethief", "ruinerofallthings", "graverobberbaron",
      "grandcauseway", "royaljoust", "tradecaptial", "colloseum", "arena", "joust", "shadowsociety",
      "muralofpeace", "training", "stone", "horses", "northernraids", "easterntrade", "jewelmine",
      "northerntrade", "taxcollectors", "diamondmine", "barons", "westernraids", "goodtradedeal", "gladiators",
      "myrmidons", "berserkers", "theundying", "shinobi", "theassacani", "marauders", "abominablebeast",
      "skirmishers", "sunssisters", "pyrotechs", "caltrops", "infernalfireworks", "wardrums",
      "legendarymarksmen", "unholypractitioner", "patrons", "moneylender", "guildofmasons", "warmonger",
      "stonewall", "ramparts", "cyclopeanwalls", "stronghold", "fortoflastresort", "moat", "makeshiftbarricade",
      "sacrificialoutpost", "citadel"};
  deckExcludedCards = CardIDs{"scouts", "imperialguard", "valkyries", "scorpions", "onagers", "mangonels",
      "ballistas", "vandal", "plaguebearer", "plunderers", "lordofdecay", "pantheon", "cityguard",
      "guildofartists", "watchtower"};
  aiTryNotToRuinCards = {"dansemacabre"};
  aiTryToRedrawCards = {"dansemacabre", "swiftassasin", "sneakytunneler"};
  winEmote = "Perhaps my next play will be a comedy about your disastrous defeat!";
  lossEmote = "Perhaps some things are better left in the shadows.";
  if (hard) {
    ruleText = "Special: Starts on turn 5";
    rewardType = RewardType::Card;
    rewardValue = 1;
    rewardID = "dansemacabre";
    // Both sides open with 13 gold, and the AI's edge is one more income, 12 against 11. The
    // normal script plays swiftassasin on turn 2 and dansemacabre on turn 10; here both already
    // stand in the AI's starting district, so the hard script does not play them.
    aiStartGold = 13;
    humanStartGold = 13;
    aiStartIncome = 12;
    humanStartIncome = 11;
    aiStartResources = std::vector<std::string>{"Training", "Crafts"};
    aiStartDistrictCards = CardIDs{"swiftassasin", "shinobi", "dansemacabre", "moat"};
    humanStartDistrictCards = CardIDs{"fortunehunters", "stronghold", "sanctuary", "wood"};
  } else {
    rewardType = RewardType::RivalCard;
    rewardValue = 2;
    rewardID = "soraya";
  }
  // The scripted turns, in increasing turn order.
  if (hard) {
    // Turns count from 0, as the first entry of the normal script shows, so 4 is the fifth turn,
    // the one ruleText announces. That is why hard has no entries for 0 and 2.
    AddScriptedTurn(4, "", {}, {}, "And so we begin the second act of our tragedy.");
    AddScriptedTurn(6, "", {}, {"saboteur"}, "");
    AddScriptedTurn(10, "sneakytunneler", {}, {}, "");
  } else {
    AddScriptedTurn(0, "training", {"wood", "angrymob", "meditationhall"}, {},
        "Only by embracing the darkness will I be able to elevate my art.");
    AddScriptedTurn(2, "swiftassasin", {}, {}, "");
    AddScriptedTurn(4, "", {}, {"easterntrade", "northernraids"}, "");
    AddScriptedTurn(6, "sneakytunneler", {}, {}, "");
    AddScriptedTurn(10, "dansemacabre", {}, {}, "Let us behold the dance and reflect on our mortality.");
  }
}

}  // namespace korvath
