#pragma once

#include <string>

#include "scripted/Tutorial.h"

namespace korvath {

class Card;

// The third tutorial, "Economy": an ordinary first round with Economic cards in the player's
// first pool, explaining income, discount resources, the discounted cost, the opponent's
// resources and their tax, and the leftover-gold rule; it ends before the second pick.
class TutorialEconomy : public Tutorial {
 public:
  TutorialEconomy();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;

  // The texts shown when the board lacks what a discount box speaks of.
  static constexpr const char* NO_DISCOUNT_TEXT =
      "Cards that cost resources you have get cheaper.  Look for the resource icons on the cards.";
  static constexpr const char* NO_TAX_TEXT =
      "When your opponent has a resource that a card costs and you don't, its frame turns red.";

 private:
  enum class Discount { FIRST, SECOND, OPPONENT };
  void FillDiscount(TutorialStep& step, Discount kind);
};

}  // namespace korvath
