// The sacrifice score and the search at war, on the real match scene.
#include "engine/GameRandom.h"
#include "opponents/AISacrificeLogic.h"
#include "opponents/AIWeights.h"
#include "tests/SourceTables.h"
#include "tests/opponents/AIScene.h"

namespace korvath::aitest {
namespace {

constexpr float kEps = 1e-5f;

class AISacrificeTest : public AIScene {};

// A waste card of armor 9 scores the waste term (-1) and the armor term (3) over the 82 of the
// sacrifice weights.
TEST_F(AISacrificeTest, TheSacrificeScoreIsAMeanOverTheElevenWeights) {
  AIWeights weights;
  const float all[] = {weights.sacBuffingCultureWeight, weights.sacIsWasteOrRuins, weights.sacCulture,
                       weights.sacArmor, weights.sacValue, weights.sacGenerator, weights.sacPostCombatAbility,
                       weights.sacSpecialCardKeepAlive, weights.sacSpecialCardLetItDie,
                       weights.sacDistrictCombosWeight, weights.sacDeckCombosWeight};
  float sum = 0;
  for (float w : all) sum += std::fabs(w);
  EXPECT_EQ(sum, 82);

  ClearDistrict(me());
  Card* waste = Place(me(), "waste");
  waste->durability = 9;
  waste->totalValue = 0;
  EXPECT_NEAR(ai().GetSacrificeScore(*waste, Stats(me()), Stats(them())), 2.0f / 82, kEps);
  EXPECT_NEAR(waste->aiScore, 2.0f / 82, kEps);
}

TEST_F(AISacrificeTest, AMartyrWantsToDieBesideHolyCards) {
  ClearDistrict(me());
  Card* martyr = Place(me(), "martyr");
  EXPECT_EQ(AISacrificeLogic::SacSpecialCardLetItDieValue(*martyr, Stats(me()), Stats(them()), {}, {}),
            martyr->type == Card::TYPE_HOLY ? 0.5f : 0);
  std::vector<Card*> holy;
  for (const std::string& id : GameData::instance->allDraftableCardIDs)
    if (GameData::instance->GetCardType(id) == Card::TYPE_HOLY && id != "martyr" && holy.size() < 2)
      holy.push_back(Place(me(), id));
  ASSERT_EQ(holy.size(), 2u);
  martyr->type = Card::TYPE_INFANTRY;  // the martyr itself counts only when it is Holy
  holy[1]->discardedPreResolution = true;  // nor does a knocked-out card
  EXPECT_NEAR(AISacrificeLogic::SacSpecialCardLetItDieValue(*martyr, Stats(me()), Stats(them()), {}, {}), 0.5f, kEps);
  holy[1]->discardedPreResolution = false;
  EXPECT_EQ(AISacrificeLogic::SacSpecialCardLetItDieValue(*martyr, Stats(me()), Stats(them()), {}, {}), 1);
  martyr->type = Card::TYPE_RUINS;  // a ruin keeps no card-specific value
  EXPECT_EQ(AISacrificeLogic::SacSpecialCardLetItDieValue(*martyr, Stats(me()), Stats(them()), {}, {}), 0);
}

TEST_F(AISacrificeTest, TermsOfValueArmorAndTheFinalRound) {
  Card* card = Loose("angrymob");
  struct Case {
    int totalValue;
    float term;
  };
  for (const Case& c : {Case{8, 1}, Case{12, 1}, Case{4, 0.5f}, Case{0, 0}, Case{-3, 0}}) {
    card->totalValue = c.totalValue;
    EXPECT_NEAR(AISacrificeLogic::SacValue(*card, Stats(me()), Stats(them()), {}, {}), c.term, kEps) << c.totalValue;
  }
  card->durability = 3;
  card->pendingDamage = 5;  // nothing left: still a ninth
  EXPECT_NEAR(AISacrificeLogic::SacArmor(*card, Stats(me()), Stats(them()), {}, {}), 1.0f / 9, kEps);
  card->pendingDamage = 0;
  EXPECT_NEAR(AISacrificeLogic::SacArmor(*card, Stats(me()), Stats(them()), {}, {}), 3.0f / 9, kEps);

  Card* bridge = Loose("collapsiblebridge");
  bridge->culture = 0;
  engine().currentRound = 3;
  EXPECT_EQ(AISacrificeLogic::SacSpecialCardLetItDieValue(*bridge, Stats(me()), Stats(them()), {}, {}), 1);
  EXPECT_EQ(AISacrificeLogic::SacGenerator(*bridge, Stats(me()), Stats(them()), {}, {}), 0);
  engine().currentRound = 0;
}

// The search runs 20 trial orders a frame for 50 frames before the first sacrifice goes out,
// touches nothing of the match meanwhile, and sends its moves as the seat's inputs.
class AISacrificeMatchTest : public ::testing::Test {};

TEST_F(AISacrificeMatchTest, TheSearchSpreadsOverFiftyFramesAndSendsItsSacrificesAsInputs) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  HeadlessHost host;
  SilentAudioDevice audio(host.clock());
  IAudioDevice::SetCurrent(&audio);
  SpriteRegistry sprites;
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Watch;
  options.tables = tables->cardsAndRivals;
  options.botNamesTable = tables->botNames;
  options.seed = 3;
  {
    LocalMatch match(host.runtime(), sprites, options);
    GameEngine& engine = match.engine();
    AutoSeats::AddComputerPlayers(engine, {SeatKind::Random, SeatKind::Hard});
    host.runtime().CreateObject("Seats")->AddComponent<AutoSeats>();
    match.Start();
    Player* computer = engine.GetPlayerByLocation(1);
    auto computerInputs = [&] {
      int n = 0;
      for (const auto& entry : engine.replayLog.log) n += entry.pnid == computer->netID();
      return n;
    };
    int frame = 0;
    auto step = [&] {
      host.clock().Advance(60);
      host.runtime().Tick(60);
      ++frame;
    };
    Player* human = engine.GetPlayerByLocation(0);
    // The war's last step starts the search and takes input: the random seat sacrifices at once.
    while (frame < 5000 && !(engine.state == StateEnum::STATE_COMBAT && human->damageIndex > 0 &&
                             !computer->DoneWithCombat()))
      step();
    ASSERT_EQ(engine.state, StateEnum::STATE_COMBAT);
    int started = frame;
    int before = computerInputs();
    SubtractiveRandom replayable = MatchContext::Current().replayRandom;
    while (frame < started + 40) step();
    // Forty frames of trials: no sacrifice out yet, no trial damage left, no replayable draw.
    EXPECT_EQ(computerInputs(), before);
    for (Card* card : computer->district->GetCards()) EXPECT_EQ(card->pendingDamage, 0);
    EXPECT_EQ(replayable.Next(), SubtractiveRandom(MatchContext::Current().replayRandom).Next());
    while (frame < started + 200 && computerInputs() == before) step();
    EXPECT_GE(frame - started, 48);
    EXPECT_LE(frame - started, 51);
    while (frame < 20000 && !match.ended()) step();
    EXPECT_TRUE(match.ended());
  }
  IAudioDevice::SetCurrent(nullptr);
}

// A search ends with its match: after a forfeit, or with the component gone, nothing more is sent.
TEST_F(AISacrificeMatchTest, ASearchStopsWhenTheMatchEndsOrItsComputerGoes) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  for (bool forfeit : {true, false}) {
    HeadlessHost host;
    SilentAudioDevice audio(host.clock());
    IAudioDevice::SetCurrent(&audio);
    SpriteRegistry sprites;
    LocalMatch::Options options;
    options.kind = LocalMatchKind::Watch;
    options.tables = tables->cardsAndRivals;
    options.botNamesTable = tables->botNames;
    options.seed = 3;
    {
      LocalMatch match(host.runtime(), sprites, options);
      GameEngine& engine = match.engine();
      AutoSeats::AddComputerPlayers(engine, {SeatKind::Random, SeatKind::Hard});
      match.Start();
      Player* computer = engine.GetPlayerByLocation(1);
      Player* human = engine.GetPlayerByLocation(0);
      auto step = [&] {
        host.clock().Advance(60);
        host.runtime().Tick(60);
      };
      // The person picks the random card each turn and never sacrifices.
      for (int frame = 0; frame < 5000 && !(engine.state == StateEnum::STATE_COMBAT && !engine.inputBlocked() &&
                                            !computer->DoneWithCombat());
           ++frame) {
        if (engine.state == StateEnum::STATE_PLACING && !engine.inputBlocked() &&
            human->pendingCardSelection == Direction::NONE)
          human->BuyRandomCard();
        step();
      }
      ASSERT_EQ(engine.state, StateEnum::STATE_COMBAT);
      step(); step();  // the search is under way
      int inputs = engine.replayLog.Count();
      if (forfeit) {
        engine.LeaveGame();
        step();
        EXPECT_TRUE(match.ended());
        inputs = engine.replayLog.Count();
      } else {
        computer->RemoveAI();
      }
      for (int i = 0; i < 80; ++i) step();
      EXPECT_EQ(engine.replayLog.Count(), inputs) << forfeit;
      for (Card* card : computer->district->GetCards()) EXPECT_EQ(card->pendingDamage, 0);
    }
    IAudioDevice::SetCurrent(nullptr);
  }
}

}  // namespace
}  // namespace korvath::aitest
