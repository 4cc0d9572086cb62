// Xiong's Bridge: Xiong accidentally invents a highly effective deterrent...
#include "scripted/CampaignLevels.h"

namespace korvath {

// Runs twice per campaign set, with false and then true, for indexes 2 and 3 of the first
// campaign.
CollapsibleBridgeCampaignLevel::CollapsibleBridgeCampaignLevel(bool hard) {
  hardVersion = hard;
  partName = "Xiong's Bridge";
  flavorText = "Xiong accidentally invents a highly effective deterrent...";
  aiRivalID = "xiong";
  aiUnlockedCards = CardIDs{"blindboltthrowers", "mangonels", "archers", "pyrotechs", "lightcatapults",
      "crossbows", "firecatapults", "infernalfireworks", "longbows", "valkyries", "heavycatapults",
      "doomsdaymachine", "trebuchets", "legendarymarksmen", "onagers", "poisoner", "hiddenagent",
      "shadowdancers", "sneakytunneler", "plaguebearer", "ruinerofallthings", "vandal", "derangedartificer",
      "saboteur", "swiftassasin", "zealots", "gleefuldestroyer", "stonewall", "walledoutpost", "bastion",
      "ramparts", "makeshiftbarricade", "stoneguardians", "cyclopeanwalls", "guardtower", "sacrificialoutpost",
      "trench", "stronghold", "emperorswall", "citadel", "demongate", "fortoflastresort", "gems", "horses",
      "iron", "learning", "stone", "training", "wood", "easterntrade", "jewelmine", "northernraids",
      "northerntrade", "southerntrade", "westerntrade", "taxcollectors", "easternraids", "westernraids",
      "firesofindustry", "diamondmine", "goldmine", "batteringram", "theundying", "imperialguard", "shieldwall",
      "phalanx", "berserkers", "thehorde", "leviathans", "shinobi", "raiders", "dragoons", "fearlesslancers",
      "huntresses", "abominablebeast", "theassacani", "lordsprotector", "chariots", "shadowsociety", "arena",
      "joust", "royaljoust", "colloseum", "anointedwalls", "mausoleum", "pantheon", "warchantress",
      "blesseddefenders", "unholypractitioner", "prescientpriestess", "armsdealers", "ballisticsengineer",
      "warmonger", "moneylender", "masterbuilder", "weaponsmith", "guildofmasons"};
  // These stay out of the full deck for the whole match, reshuffles included. The scripted
  // purchases below are removed in the same way, while the other scripted draft cards return at a
  // reshuffle.
  deckExcludedCards = CardIDs{"imperialguard", "scouts", "horsearchers", "raindancers", "cityguard",
      "watchtower", "siegetower"};
  // A preference, not a ban: the bridge leaves the ruin candidates while at least two remain, so
  // it can still be ruined when it is the sole candidate.
  aiTryNotToRuinCards = {"collapsiblebridge"};
  // Moves the bridge to the front of the redraw order. With four or more cards the first four are
  // then shuffled, so it lands somewhere among them.
  aiTryToRedrawCards = {"collapsiblebridge"};
  winEmote = "You never had a chance!";
  lossEmote = "I should have built a higher wall.";
  ruleText = "Special: Get .v3. when an enemy is knocked out";
  // Replaces the engine's value at the start of the match. The rule text above names the same 3
  // and has to be kept in step by hand.
  vpPerKnockout = 3;
  if (hard) {
    rewardType = RewardType::Card;
    rewardValue = 1;
    rewardID = "collapsiblebridge";
    // The Normal level leaves this unset, so the computer's starting points are not touched there.
    aiStartVP = 15;
  } else {
    rewardType = RewardType::RivalCard;
    rewardValue = 2;
    rewardID = "xiong";
  }
  // The scripted turns, in increasing turn order.
  if (hard) {
    // Both versions script the same cards on the same turns and differ just in what the computer
    // says. Here its pool is full with wood and three draft cards, while the human's two cards are
    // filled up with two empty entries.
    AddScriptedTurn(0, "wood", {"gems", "archers", "theatre"}, {"stone", "training"},
        "It is practically unfair how badly I shall defeat you this time!");
    AddScriptedTurn(2, "poisoner", {}, {}, "");
    AddScriptedTurn(4, "valkyries", {}, {}, "");
    AddScriptedTurn(6, "trench", {}, {}, "");
    AddScriptedTurn(8, "collapsiblebridge", {}, {}, "Trust me, this bridge is much more stable than the last one...");
  } else {
    AddScriptedTurn(0, "wood", {"gems", "archers", "theatre"}, {"stone", "training"},
        "We have repelled stronger invaders than you!");
    // With no draft cards the computer's pool holds the purchase and three empty entries, and the
    // human's holds four empty ones.
    AddScriptedTurn(2, "poisoner", {}, {}, "");
    AddScriptedTurn(4, "valkyries", {}, {}, "");
    AddScriptedTurn(6, "trench", {}, {}, "");
    // The purchase happens only if the card is in the computer's pool, affordable and draftable at
    // that time; otherwise BuyAICardForTurn returns false.
    AddScriptedTurn(8, "collapsiblebridge", {}, {},
        "I executed the squad that built this shoddy bridge, but perhaps it has some value...");
  }
}

}  // namespace korvath
