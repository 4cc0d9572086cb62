#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/RarityEnum.h"

namespace korvath {

class Card;
class IUserFlags;
class Rival;
class Slider;
class SceneObject;

// What the presentation needs from parts of the game that are not there yet. The scene (or the
// part itself, once it exists) fills these in; each one that is left empty has a quiet fallback.
struct PresentationSeams {
  // Shell: opens a web page (a dialog's link button); empty: nothing opens.
  static std::function<void(const std::string& url)> openPage;
  // Shell: whether the app may switch to offline play (the saving dialog's hint); empty: false.
  static std::function<bool()> canGoOffline;
  // Shell: back online (the offline notice's "Go Online"); empty: nothing.
  static std::function<void()> goOnline;

  // Engine: the template of the small phase icon made for a "p" code in a text; empty: no icon.
  static std::string phaseIndicatorTemplate;

  // Metagame: the science cost of a rarity (the "s" code in a text); empty or none: no number.
  static std::function<std::optional<int>(RarityEnum rarity)> scienceCostOfRarity;

  // Cards: the card's ability-highlight object; empty or none: the card's own object.
  static std::function<SceneObject*(Card& card)> abilityHighlightOf;
  // Small widgets: starts and stops the rise-and-fade animation of an object; empty: nothing.
  static std::function<void(SceneObject& object)> startFloatAnimation;
  static std::function<void(SceneObject& object)> stopFloatAnimation;

  // Metagame: a rival card draws its rival (the rules sheet's samples); empty: it stays blank.
  static std::function<void(SceneObject& rivalCard, const Rival& rival)> showRivalCard;
  // Metagame: quest progress of a kind by an amount (the rules sheet counts "ViewRules"); empty: none.
  static std::function<void(const std::string& kind, int amount)> questProgress;
  // Tutorials: a tutorial trigger by name (the rules sheet's "RULES_CLOSED"); empty: none.
  static std::function<void(const std::string& trigger)> tutorialTrigger;
  // Shell: the pop-up chain after the rules sheet closed over the menus; empty: none.
  static std::function<void()> rulesSheetClosed;

  // Shell: the scale sliders of the settings (a canvas takes the first active one); empty: none.
  static std::function<std::vector<Slider*>()> scaleSliders;
  // Shell: whether the game's page is visible (web edition); empty: always.
  static std::function<bool()> pageVisible;

  // Profile: the user's flags, for the sound switches; none: switches live in memory only.
  static IUserFlags* userFlags;

  static void Reset();  // empties every seam
};

}  // namespace korvath
