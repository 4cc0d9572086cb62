// War Profiteers: Theophilos finds new ways to profit...
#include "scripted/CampaignLevels.h"

namespace korvath {

// Assigns the shared lists and resources, then splits on hard for the rule, the reward and the
// opening advantage, and splits again for the script. The special rule exists on both difficulties
// but with different strength, which is why ruleText is set inside the branches.
OpenBordersCampaignLevel::OpenBordersCampaignLevel(bool hard) {
  hardVersion = hard;
  partName = "War Profiteers";
  flavorText = "Theophilos finds new ways to profit...";
  aiRivalID = "theophilos";
  aiUnlockedCards = CardIDs{"warmonger", "doomsdaymachine", "scavengers", "commonthief", "poisoner", "saboteur",
      "tradecaptial", "inconceivablewonder", "tavern", "storyofjojo", "muralofpeace", "palaceofriches",
      "pyramidofages", "100daysfestival", "raindancers", "templeofcommerce", "templeofwisdom",
      "unholypractitioner", "costlycathedral", "stonetablebroken", "anointedwalls", "mausoleum",
      "templeofprotection", "blesseddefenders", "moneylender", "guildofmasons", "masterbuilder",
      "brillianttactitian", "guildoftraders", "guildofartists", "greatcouncil", "cyclopeanwalls",
      "emperorswall", "silverfortress", "citadel", "northernraids", "northerntrade", "westernraids",
      "royalacademy", "merchantfleet", "barons", "diamondmine", "goldmine", "silvermine"};
  deckExcludedCards = CardIDs{"lordofdecay", "vandal", "batteringram", "guerillas", "scouts", "scorpions",
      "lightcatapults", "valkyries", "heavycatapults", "onagers", "smokeandmirrors", "blindboltthrowers",
      "mangonels", "acidspitters", "ballistas", "doomsdaymachine", "jumblingjester", "fortunetellers",
      "warchantress", "spymaster"};
  aiTryNotToRuinCards = {"openborders"};
  // Warmonger is named next to the title card, so the AI also tries to draw again the card that
  // the script gives it on turn 2.
  aiTryToRedrawCards = {"openborders", "warmonger"};
  winEmote = "The longer these crusades last, the richer we become!";
  // Iron is granted on both difficulties, so it is assigned before the branch.
  aiStartResources = std::vector<std::string>{"Iron"};
  if (hard) {
    ruleText = "Special: Attackers cost you .g2. extra";
    rewardType = RewardType::Card;
    rewardValue = 1;
    rewardID = "openborders";
    lossEmote = "Well, that didn’t work. Only Nairi can stop this madness now.";
    aiStartVP = 15;
    // Must agree with the .g2. in ruleText above, because the text is written by hand and does not
    // follow the number. The normal branch has the same pairing with 1 and .g1., so a balance
    // change means editing two lines.
    extraAttackerCost = 2;
  } else {
    ruleText = "Special: Attackers cost you .g1. extra";
    rewardType = RewardType::RivalCard;
    rewardValue = 2;
    rewardID = "theophilos";
    lossEmote = "Hmmm..perhaps we should lower our prices?";
    // The balance shifts through different fields: normal sets the human's starting gold to 25,
    // while hard leaves that field alone and gives the AI 15 points.
    humanStartGold = 25;
    extraAttackerCost = 1;
  }
  // The scripted turns, in increasing turn order.
  if (hard) {
    // Turns, cards and lists match the normal script entry by entry; only the lines spoken on
    // turns 0, 2 and 12 differ. The title card comes last, on turn 12, after a gap with no entry
    // between 6 and 12.
    AddScriptedTurn(0, "armsdealers", {}, {"crafts", "horses"},
        "We may have gone too far...now every nation is involved in this war");
    AddScriptedTurn(2, "warmonger", {}, {}, "");
    AddScriptedTurn(4, "northerntrade", {}, {"plunderers", "saboteur"}, "");
    AddScriptedTurn(6, "tradecaptial", {}, {}, "");
    AddScriptedTurn(12, "openborders", {}, {}, "Stop fighting us, we are trying to remain neutral!");
  } else {
    AddScriptedTurn(0, "armsdealers", {}, {"crafts", "horses"},
        "Ziana’s crusade threatens the careful balance of power I have created here.");
    AddScriptedTurn(2, "warmonger", {}, {}, "There must be a way we can profit off of this conflict.");
    AddScriptedTurn(4, "northerntrade", {}, {"plunderers", "saboteur"}, "");
    AddScriptedTurn(6, "tradecaptial", {}, {}, "");
    AddScriptedTurn(12, "openborders", {}, {}, "Open our borders to all sides. We will sell weapons to everyone!");
  }
}

}  // namespace korvath
