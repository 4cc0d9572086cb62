#pragma once

#include <string>

namespace korvath {

class Runtime;
class SceneObject;

// The pooled pieces of the match, built in code: the card, the stat widget, the floating text,
// the large rival card, the card back and the particle effects they play. The scene registers
// them and sets their names on the object pools, the cards' effects and the engine.
class CardTemplates {
 public:
  static constexpr const char* CARD = "Card";
  static constexpr const char* STAT = "Stat";
  static constexpr const char* FLOATING_TEXT = "FloatingText";
  static constexpr const char* RIVAL_CARD = "RivalCard";
  static constexpr const char* CARD_BACK = "CardBack";
  static constexpr const char* EXPLOSION = "CardExplosion";
  static constexpr const char* LANDING_DUST = "LandingDust";
  static constexpr const char* GLOW = "CardGlow";
  // The card's child that lights up behind the ability text while the ability works.
  static constexpr const char* ABILITY_HIGHLIGHT = "AbilityHighlight";
  // A badge's glow: it sparkles for a few seconds and then rests, so an idle menu draws nothing.
  static constexpr const char* BADGE_GLOW = "BadgeGlow";
  static constexpr const char* PINNED_GLOW = "PinnedCardGlow";
  static constexpr const char* SELECTED_GLOW = "SelectedCardGlow";
  static constexpr const char* GLOW_BURST = "GlowBurst";
  static constexpr const char* PINNED_GLOW_BURST = "PinnedCardGlowBurst";
  static constexpr const char* VP_BURST = "VPBurst";
  static constexpr const char* GOLD_BURST = "GoldBurst";

  static constexpr float CARD_WIDTH = 110;
  static constexpr float CARD_HEIGHT = 150;
  // Inline icons are placed on the bottom of their line; this lifts them onto its middle (for a
  // text laid out at the card text's size, 22).
  static constexpr int INLINE_ICON_LIFT = 12;

  static void Register(Runtime& runtime);
  static void BuildStat(SceneObject& root);
  // Puts a rival's portrait and name on a large rival card made from RIVAL_CARD.
  static void ShowRival(SceneObject& rivalCard, const std::string& portraitKey, const std::string& name);
};

}  // namespace korvath
