// The draft score: its weights, the unaffordable and overridden cards, and the term tables.
#include <cmath>

#include "opponents/AICardSpecificLogic.h"
#include "opponents/AIEconomyLogic.h"
#include "opponents/AIStatsLogic.h"
#include "opponents/AIWeights.h"
#include "tests/opponents/AIScene.h"

namespace korvath::aitest {
namespace {

// Small enough to tell 3.5 / 193 (about 0.01813) from 3.5 / 198 (about 0.01768), which lie some
// 0.00046 apart, and still wide enough for float rounding in the divisions.
constexpr float kEps = 1e-5f;

// The weights are summed by sign: 134 and 59 make 193, the divisor that the expected scores of the
// unaffordable card use below. Whoever changes a balanced weight has to change these sums and
// those scores together.
TEST(AIWeightsTest, TheBalancedSetAndTheAttackChanges) {
  AIWeights weights;
  const float draft[] = {weights.districtCombosWeight, weights.deckCombosWeight, weights.draftCombosWeight,
                         weights.oppDistrictCountersWeight, weights.oppDeckCountersWeight,
                         weights.oppDraftCountersWeight, weights.discountsWeight, weights.taxWeight,
                         weights.costRangeWeight, weights.goldWeight, weights.incomeWeight, weights.resourcesWeight,
                         weights.cultureWeight, weights.conquestsWeight, weights.damageWeight, weights.armorWeight,
                         weights.rivalCardWeight, weights.specialGoodCardWeight, weights.specialBadCardWeight};
  float positive = 0;
  float negative = 0;
  // The conditional picks the sum to add to, and a negative weight is added by its size, so both
  // sums grow upwards.
  for (float w : draft) (w > 0 ? positive : negative) += std::fabs(w);
  EXPECT_EQ(positive, 134);
  EXPECT_EQ(negative, 59);
  EXPECT_EQ(weights.userID, "AI_BALANCED");

  // Setup runs twice on one object. The second call has to write back what the attack set changed,
  // so conquestsWeight goes from 5 to 15 and back to 5.
  weights.Setup("AI_ATTACK");
  EXPECT_EQ(weights.userID, "AI_ATTACK");
  EXPECT_EQ(weights.cultureWeight, 12);
  EXPECT_EQ(weights.conquestsWeight, 15);
  EXPECT_EQ(weights.damageWeight, 15);
  weights.Setup("AI_BALANCED");
  EXPECT_EQ(weights.userID, "AI_BALANCED");
  EXPECT_EQ(weights.conquestsWeight, 5);
}

class AIScoreTest : public AIScene {};

// A card the computer cannot pay scores by the gold term alone: 7 x 0.5 over the weight sum.
TEST_F(AIScoreTest, AnUnaffordableCardScoresByItsGoldTermOverTheWholeWeightSum) {
  struct Case {
    float conquestVPMultiplier;
    int districtCards;
    float score;
  };
  // A multiplier of 2 adds the conquests weight of 5 once more to the divisor, 193 + 5 = 198,
  // while 0.5 leaves it at 193. Three cards in the district change nothing, but seven bring the
  // gold term, and with it the score, to 0.
  const Case cases[] = {{1, 0, 3.5f / 193}, {0.5f, 3, 3.5f / 193}, {2, 0, 3.5f / 198}, {1, 7, 0}};
  for (const Case& c : cases) {
    ClearDistrict(me());
    for (int i = 0; i < c.districtCards; ++i) Place(me(), "angrymob");
    engine().conquestVPMultiplier = c.conquestVPMultiplier;
    SetGold(me(), 0);
    Card* choice = Loose("pikemen");  // costs 1 gold and an Iron
    AIPlayer::CardList choices{choice};
    ai().CalculateCardScore(*choice, Stats(me(), choices), Stats(them()), choices, {}, false);
    EXPECT_NEAR(choice->aiScore, c.score, kEps) << c.conquestVPMultiplier << " " << c.districtCards;
  }
}

// The random flag makes no difference here: both passes give -1 and the same single detail line,
// so the override is decided ahead of the random score.
TEST_F(AIScoreTest, OverriddenCardsScoreMinusOneEvenInARandomDecision) {
  for (const char* id : {"brillianttactic", "denofthieves", "spy", "burningrubble", "masterthief"}) {
    Card* choice = Loose(id);
    for (bool random : {false, true}) {
      ai().CalculateCardScore(*choice, Stats(me()), Stats(them()), {choice}, {}, random);
      EXPECT_EQ(choice->aiScore, -1) << id;
      EXPECT_EQ(choice->aiScoreDetails, std::vector<std::string>{"   Overridden"});
    }
  }
  Card* undraftable = Loose("angrymob");
  // The flag is enough by itself: an angrymob is not among the ids tried above.
  undraftable->undraftable = true;
  EXPECT_EQ(AICardSpecificLogic::OverrideAI(*undraftable, Stats(me()), Stats(them()), {}, {}), -1);
  // A ruined card is never overridden, whatever its id.
  Card* ruined = Loose("spy");
  // The same id on the same board gave -1 in the loop above, so the 0 comes from the type alone.
  ruined->type = Card::TYPE_RUINS;
  EXPECT_EQ(AICardSpecificLogic::OverrideAI(*ruined, Stats(me()), Stats(them()), {}, {}), 0);
}

// The thief is followed through three answers: a standing underworld card lifts the override and
// earns the full good-card term, and knocking that card out brings the -1 back.
TEST_F(AIScoreTest, AMasterThiefWantsAnUnderworldCardThatStillStands) {
  Card* thief = Loose("masterthief");
  Card* underworld = nullptr;
  // Takes the first draftable underworld card from the game data, so the test depends on no
  // particular id. The thief itself is skipped, since it must find another card.
  for (const std::string& id : GameData::instance->allDraftableCardIDs)
    if (GameData::instance->GetCardType(id) == Card::TYPE_UNDERWORLD && id != "masterthief") {
      underworld = Place(me(), id);
      break;
    }
  // An assertion that ends the test, because underworld is dereferenced below and stays null when
  // the data holds no such card.
  ASSERT_TRUE(underworld);
  EXPECT_EQ(AICardSpecificLogic::OverrideAI(*thief, Stats(me()), Stats(them()), {}, {}), 0);
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*thief, Stats(me()), Stats(them()), {}, {}), 1);
  // The card keeps its place in the district; the flag alone stops it from counting.
  underworld->discardedPreResolution = true;
  EXPECT_EQ(AICardSpecificLogic::OverrideAI(*thief, Stats(me()), Stats(them()), {}, {}), -1);
}

// The value cannot be foretold, so the test checks its bounds and the single detail line, which
// shows that no weighted term was listed beside it.
TEST_F(AIScoreTest, ARandomDecisionGivesEveryCardItsOwnRandomScore) {
  Card* a = Loose("angrymob");
  Card* b = Loose("pikemen");
  SetGold(me(), 0);  // even a card that would be wasted
  for (Card* card : {a, b}) {
    ai().CalculateCardScore(*card, Stats(me()), Stats(them()), {a, b}, {}, true);
    EXPECT_GE(card->aiScore, 0);
    EXPECT_LE(card->aiScore, 1);
    EXPECT_EQ(card->aiScoreDetails, std::vector<std::string>{"   Random"});
  }
}

// The economy terms' steps, by the number of cost entries the computer (or the opponent) produces.
TEST_F(AIScoreTest, DiscountAndTaxFollowTheirSteps) {
  // The opponent gets one of each resource and the computer none, so swapping the two Stats
  // arguments below switches between a player who produces the costs and one who does not.
  for (const char* resource : {"Iron", "Stone", "Wood", "Horses"}) them()->resourcePool->AddResource(resource);
  Card* choice = Loose("angrymob");
  // The index of a list is also its number of entries and the index into both step tables. Two
  // entries give a discount of 0.4 and a tax of 0.5. The tax reaches 1 at three entries, the
  // discount at four, and the fifth entry, a second Iron, raises neither.
  const std::vector<std::string> costs[] = {{}, {"Iron"}, {"Iron", "Stone"}, {"Iron", "Stone", "Wood"},
                                            {"Iron", "Stone", "Wood", "Horses"}, {"Iron", "Iron", "Stone", "Wood", "Horses"}};
  const float discounts[] = {0, 0.15f, 0.4f, 0.75f, 1, 1};
  const float taxes[] = {0, 0.1f, 0.5f, 1, 1, 1};
  for (size_t n = 0; n < std::size(costs); ++n) {
    choice->SetResourceCosts(costs[n]);
    // The opponent produces them: tax; the computer does not: no discount.
    EXPECT_NEAR(AIEconomyLogic::Taxed(*choice, Stats(me()), Stats(them()), {}, {}), taxes[n], kEps) << n;
    // The players are swapped here: the opponent is the one buying, and its own resources earn the
    // discount.
    EXPECT_NEAR(AIEconomyLogic::Discounted(*choice, Stats(them()), Stats(me()), {}, {}), discounts[n], kEps) << n;
    EXPECT_EQ(AIEconomyLogic::Discounted(*choice, Stats(me()), Stats(them()), {}, {}), 0) << n;
  }
  // The card still carries the five costs of the last pass, which were taxed at 1 a moment ago, so
  // the 0 is the work of this flag.
  me()->alwaysPayBank = true;
  EXPECT_EQ(AIEconomyLogic::Taxed(*choice, Stats(me()), Stats(them()), {}, {}), 0);
  // Switched back off so that the free card below is untaxed for its own reason.
  me()->alwaysPayBank = false;
  choice->free = true;
  EXPECT_EQ(AIEconomyLogic::Taxed(*choice, Stats(me()), Stats(them()), {}, {}), 0);
  // Free counts as the full discount, although the computer produces none of the card's costs.
  EXPECT_EQ(AIEconomyLogic::Discounted(*choice, Stats(me()), Stats(them()), {}, {}), 1);
}

// The term is 1 minus the card's distance from the gold per empty slot, divided by the largest
// such distance in the pool.
TEST_F(AIScoreTest, TheCostRangeCentresOnTheGoldPerEmptySlot) {
  ClearDistrict(me());
  for (int i = 0; i < 5; ++i) Place(me(), "angrymob");
  SetGold(me(), 9);  // 3 gold for each of the 3 empty slots
  // Resource costs are cleared so that the gold cost is the card's whole price.
  auto priced = [this](int gold) {
    Card* card = Loose("angrymob");
    card->SetResourceCosts({});
    card->SetGoldCost(gold);
    return card;
  };
  // With each price exactly on the centre the largest distance is 0. The term must then be 1 and
  // not the result of 0 / 0.
  AIPlayer::CardList same{priced(3), priced(3), priced(3), priced(3)};
  for (Card* card : same) EXPECT_EQ(AIEconomyLogic::WithinCostRange(*card, Stats(me()), Stats(them()), same, {}), 1);
  // Around the centre of 3 the distances are 3 and 7. The free card gets 1 - 3/7, about 0.57, and
  // the dear one 1 - 7/7 = 0.
  AIPlayer::CardList spread{priced(0), priced(10)};
  EXPECT_NEAR(AIEconomyLogic::WithinCostRange(*spread[0], Stats(me()), Stats(them()), spread, {}), 1 - 3.0f / 7, kEps);
  EXPECT_NEAR(AIEconomyLogic::WithinCostRange(*spread[1], Stats(me()), Stats(them()), spread, {}), 0, kEps);
  EXPECT_EQ(AIEconomyLogic::WithinCostRange(*spread[0], Stats(me()), Stats(them()), {}, {}), 0);  // an empty pool
  // A sixth card leaves two empty slots, and the card that scored 1 in this same pool now scores
  // 0.
  Place(me(), "angrymob");
  EXPECT_EQ(AIEconomyLogic::WithinCostRange(*same[0], Stats(me()), Stats(them()), same, {}), 0);
}

TEST_F(AIScoreTest, AnUnaffordableCardsGoldTermIsAHalfUnlessTheDistrictHoldsSeven) {
  SetGold(me(), 0);
  Card* choice = Loose("pikemen");
  engine().cityFull = true;
  EXPECT_EQ(AIEconomyLogic::ProvidesGold(*choice, Stats(me()), Stats(them()), {}, {}), 0.5f);
  // Turned off again, so that the 0 below comes from the seven cards and not from this flag.
  engine().cityFull = false;
  ClearDistrict(me());
  for (int i = 0; i < 7; ++i) Place(me(), "angrymob");
  EXPECT_EQ(AIEconomyLogic::ProvidesGold(*choice, Stats(me()), Stats(them()), {}, {}), 0);
  SetGold(me(), 50);
  EXPECT_EQ(AIEconomyLogic::ProvidesGold(*choice, Stats(me()), Stats(them()), {}, {}), 0);  // no gold ability
}

// Culture is divided by 6 in rounds 0 and 1 and by 9 in rounds 2 and 3, then held between 0 and 1:
// 3 gives 3/6 and later 3/9, 12 is capped at 1, and -2 gives 0.
TEST_F(AIScoreTest, CultureCountsMoreEarlyAndAttackersWhereTheConquestsNeedThem) {
  Card* choice = Loose("angrymob");
  // No attack, so that the table below measures culture alone.
  choice->attack = 0;
  struct Case {
    int culture;
    int round;
    float term;
  };
  for (const Case& c : {Case{3, 0, 0.5f}, Case{3, 1, 0.5f}, Case{3, 2, 1.0f / 3}, Case{3, 3, 1.0f / 3}, Case{12, 0, 1},
                        Case{12, 3, 1}, Case{0, 0, 0}, Case{-2, 0, 0}}) {
    choice->culture = c.culture;
    engine().currentRound = c.round;
    EXPECT_NEAR(AIStatsLogic::Culture(*choice, Stats(me()), Stats(them()), {}, {}), c.term, kEps)
        << c.culture << " in round " << c.round;
  }
  engine().currentRound = 0;
  choice->culture = 0;
  choice->attack = 3;
  engine().vpPerMil = 1;  // attack scores too: 3 points over 6
  EXPECT_NEAR(AIStatsLogic::Culture(*choice, Stats(me()), Stats(them()), {}, {}), 0.5f, kEps);
  // Set back to 0 so that attack points no longer count as culture in the steps that follow.
  engine().vpPerMil = 0;

  ClearDistrict(me());
  ClearDistrict(them());
  struct Attackers {
    int own;
    int opp;
    float term;
  };
  // The lead alone does not decide: one attacker against none gives 1, but two against one give 0.
  // Level boards, empty or two against two, give 1.
  for (const Attackers& c : {Attackers{1, 0, 1}, Attackers{2, 1, 0}, Attackers{2, 2, 1}, Attackers{0, 0, 1}}) {
    ClearDistrict(me());
    ClearDistrict(them());
    for (int i = 0; i < c.own; ++i) Place(me(), "angrymob");
    for (int i = 0; i < c.opp; ++i) Place(them(), "angrymob");
    EXPECT_EQ(AIStatsLogic::HaveMoreAttackers(*choice, Stats(me()), Stats(them()), {}, {}), c.term)
        << c.own << " against " << c.opp;
  }
}

// One target card serves both halves: first its durability sets what the hitter achieves, then its
// attack sets what the wall is worth.
TEST_F(AIScoreTest, DamageAndArmorTermsStayWithinOne) {
  ClearDistrict(me());
  ClearDistrict(them());
  Card* hitter = Loose("angrymob");
  hitter->attack = 9;
  EXPECT_EQ(AIStatsLogic::SendDamage(*hitter, Stats(me()), Stats(them()), {}, {}), 0);  // nobody to hit
  Card* target = Place(them(), "angrymob");
  target->durability = 8;
  EXPECT_NEAR(AIStatsLogic::SendDamage(*hitter, Stats(me()), Stats(them()), {}, {}), 1, kEps);
  // One more point of durability equals the attack of 9, and the term falls from 1 to a half: the
  // attack has to exceed the durability for the full value.
  target->durability = 9;
  EXPECT_NEAR(AIStatsLogic::SendDamage(*hitter, Stats(me()), Stats(them()), {}, {}), 0.5f, kEps);

  Card* wall = Loose("angrymob");
  wall->durability = 6;
  EXPECT_EQ(AIStatsLogic::WithstandDamage(*wall, Stats(me()), Stats(them()), {}, {}), 0);  // an empty own district
  // WithstandDamage gives 0 for an empty own district, so a card has to stand there before the
  // attack can matter.
  Card* own = Place(me(), "angrymob");
  own->durability = 2;
  target->attack = 9;  // heavy attack: twice 0.6, capped
  EXPECT_EQ(AIStatsLogic::WithstandDamage(*wall, Stats(me()), Stats(them()), {}, {}), 1);
  EXPECT_EQ(AIStatsLogic::IsRivalCard(*wall, Stats(me()), Stats(them()), {}, {}), 0);
}

TEST_F(AIScoreTest, CardSpecificRulesFollowTheBoard) {
  ClearDistrict(me());
  ClearDistrict(them());
  Card* grave = Loose("graverobberbaron");
  engine().cityFull = true;
  // Pairs of own district size and expected term while cityFull is on: the fuller the district,
  // the less the card is wanted.
  const std::pair<int, float> baron[] = {{2, 0.75f}, {4, 0.5f}, {5, 0}};
  for (auto [cards, term] : baron) {
    ClearDistrict(me());
    for (int i = 0; i < cards; ++i) Place(me(), "angrymob");
    EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*grave, Stats(me()), Stats(them()), {}, {}), term) << cards;
  }
  // The five cards of the last row are still placed. They gave 0 with the flag on and give 0.25
  // with it off.
  engine().cityFull = false;
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*grave, Stats(me()), Stats(them()), {}, {}), 0.25f);

  // Only the opponent's first card counts for the valkyries.
  Card* valkyries = Loose("valkyries");
  // The order of the two Place calls matters, because the first card is the one looked at. The
  // weak second card would earn the term if it counted.
  Card* strong = Place(them(), "angrymob");
  strong->durability = 5;
  Card* weak = Place(them(), "angrymob");
  weak->durability = 1;
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*valkyries, Stats(me()), Stats(them()), {}, {}), 0);
  // Only the first card changes, from 5 to 3, and the term rises from 0 to 0.5.
  strong->durability = 3;
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*valkyries, Stats(me()), Stats(them()), {}, {}), 0.5f);

  // A knocked-out culture-7 card is no target for the gleeful destroyer.
  Card* destroyer = Loose("gleefuldestroyer");
  strong->culture = 7;
  strong->discardedPreResolution = true;
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*destroyer, Stats(me()), Stats(them()), {}, {}), 0);
  // The same board read by the other rule: with no target left, the good term is 0 and the bad
  // term is at its full 1.
  EXPECT_EQ(AICardSpecificLogic::SpecificBadCardLogic(*destroyer, Stats(me()), Stats(them()), {}, {}), 1);

  // Martial law looks at the points.
  Card* law = Loose("martiallaw");
  // The opponent stays at 5 points while the computer moves from 14 to 15, and that single point
  // takes the bad term from 1 to 0.
  them()->vp->Set(nullptr, 5);
  me()->vp->Set(nullptr, 14);
  EXPECT_EQ(AICardSpecificLogic::SpecificBadCardLogic(*law, Stats(me()), Stats(them()), {}, {}), 1);
  me()->vp->Set(nullptr, 15);
  EXPECT_EQ(AICardSpecificLogic::SpecificBadCardLogic(*law, Stats(me()), Stats(them()), {}, {}), 0);

  // The artful artificer with an empty own district, and an unnamed card, give 0.
  ClearDistrict(me());
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*Loose("artfulartificer"), Stats(me()), Stats(them()), {}, {}),
            0);
  EXPECT_EQ(AICardSpecificLogic::SpecificBadCardLogic(*Loose("angrymob"), Stats(me()), Stats(them()), {}, {}), 0);
}

}  // namespace
}  // namespace korvath::aitest
