/*
 * Holds the default addresses of outside pages as plain strings that can be replaced at run time.
 * Menu code reads them through MainMenuManager's webAddresses.
 */
#pragma once

#include <string>

namespace korvath {

// The web and store pages the menus open; the scene may set others.
struct WebAddresses {
  std::string makerWebsite = "https://korvath.game";
  std::string privacyPolicy = "https://korvath.game/privacy";
  // StatsView copies this when it loads.
  std::string leaders = "https://korvath.game/leaders";
  std::string tutorialVideo = "https://korvath.game/video";
  std::string gameWebPage = "https://korvath.game/play";
  std::string desktopStore = "https://store.steampowered.com/app/korvath";
  std::string ratingPage = "https://play.google.com/store/apps/details?id=game.korvath&showAllReviews=true";
  std::string androidStore = "https://play.google.com/store/apps/details?id=game.korvath";
  std::string appleStore = "https://apps.apple.com/app/korvath";
  // ZimbrelPromo hands this to its link button each time its dialog opens.
  std::string zimbrelStore = "https://play.google.com/store/apps/details?id=game.zimbrel";
};

}  // namespace korvath
