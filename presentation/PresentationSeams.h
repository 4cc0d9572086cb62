#pragma once

#include <string>
#include <vector>

#include "cards/RarityEnum.h"
#include "engine/MatchContext.h"

namespace korvath {

class Card;
class IUserFlags;
class Rival;
class Slider;
class SceneObject;

// What the presentation needs from parts of the game that are not there yet: the current match's
// seams. The scene (or the part itself, once it exists) fills these in; each one that is left
// empty has a quiet fallback.
struct PresentationSeams {
  using Set = MatchContext::PresentationSeamSet;

  // Shell: opens a web page (a dialog's link button); empty: nothing opens.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::openPage> openPage{};
  // Shell: whether the app may switch to offline play (the saving dialog's hint); empty: false.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::canGoOffline> canGoOffline{};
  // Shell: back online (the offline notice's "Go Online"); empty: nothing.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::goOnline> goOnline{};

  // Engine: the template of the small phase icon made for a "p" code in a text; empty: no icon.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::phaseIndicatorTemplate> phaseIndicatorTemplate{};

  // Metagame: the science cost of a rarity (the "s" code in a text); empty or none: no number.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::scienceCostOfRarity> scienceCostOfRarity{};

  // Cards: the card's ability-highlight object; empty or none: the card's own object.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::abilityHighlightOf> abilityHighlightOf{};
  // Small widgets: starts and stops the rise-and-fade animation of an object; empty: nothing.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::startFloatAnimation> startFloatAnimation{};
  static constexpr InContext<&MatchContext::presentationSeams, &Set::stopFloatAnimation> stopFloatAnimation{};

  // Metagame: a rival card draws its rival (the rules sheet's samples); empty: it stays blank.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::showRivalCard> showRivalCard{};
  // Tutorials: a tutorial trigger by name (the rules sheet's "RULES_CLOSED"); empty: none.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::tutorialTrigger> tutorialTrigger{};
  // Shell: the pop-up chain after the rules sheet closed over the menus; empty: none.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::rulesSheetClosed> rulesSheetClosed{};
  // Shell: the scale sliders of the settings (a canvas takes the first active one); empty: none.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::scaleSliders> scaleSliders{};
  // Shell: whether the game's page is visible (web edition); empty: always.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::pageVisible> pageVisible{};

  // Profile: the user's flags, for the sound switches; none: switches live in memory only.
  static constexpr InContext<&MatchContext::presentationSeams, &Set::userFlags> userFlags{};

  static void Reset();  // empties every seam
};

}  // namespace korvath
