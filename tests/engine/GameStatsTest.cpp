/*
 * Checks the table of match statistics and the dialog that shows it. Values are added per player
 * and kept in two columns, with this device's player in the first; the dialog turns the displayed
 * labels into rows, and each row marks the better side. The fixture replaces the player template
 * with one that has a settable name and then restarts the engine, so that the players are of that
 * type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "cards/Card.h"
#include "engine/GameStatRow.h"
#include "engine/GameStats.h"
#include "engine/GameStatsDialog.h"
#include "engine/IInputPlayer.h"
#include "platform/ui/Text.h"
#include "tests/engine/EngineFixture.h"

using namespace korvath;

namespace {

// A side with a name, as the dialog reads it.
class NamedPlayer : public Player {
 public:
  std::string playerName;
  // The overrides below do nothing; they are there so that the class can be instantiated, and only
  // the name matters to these tests.
  NetworkPlayer* GetNetworkPlayer() const override { return nullptr; }
  void SetNetworkPlayer(NetworkPlayer*) override {}
  std::string GetPlayerName() const override { return playerName; }
  void HandleSwipeInput(Direction) override {}
  void HandleLeaveGame() override {}
  bool HasMovesToMake() const override { return false; }
};

class GameStatsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rt.RegisterTemplate("NamedPlayer", [](SceneObject& root) { root.AddComponent<NamedPlayer>(); });
    rt.RegisterTemplate("GameStatRow", [](SceneObject& root) {
      auto* row = root.AddComponent<GameStatRow>();
      row->labelText = root.CreateChild("label")->AddComponent<Text>();
      row->valueTexts[0] = root.CreateChild("local")->AddComponent<Text>();
      row->valueTexts[1] = root.CreateChild("opponent")->AddComponent<Text>();
    });
    // The base set-up has already made plain players, so the new template takes effect only
    // through the Restart that follows.
    engine->playerTemplate = "NamedPlayer";
    engine->Restart();
    local = dynamic_cast<NamedPlayer*>(engine->GetLocalPlayer());
    opponent = dynamic_cast<NamedPlayer*>(engine->GetRemotePlayer());
    // The casts give null if the template was not used, and the names are written through these
    // pointers next.
    ASSERT_TRUE(local && opponent);
    local->playerName = "Alice";
    opponent->playerName = "Bob";
  }

  // Returns the engine's own table, the same one that StartGame resets and the dialog reads.
  GameStats& stats() { return engine->stats; }

  NamedPlayer* local = nullptr;
  NamedPlayer* opponent = nullptr;
};

TEST_F(GameStatsTest, ColumnsAndPoints) {
  stats().AddStat(GameStats::STAT_CULTURE_VP, local, 3);
  stats().AddStat(GameStats::STAT_CONQUEST_VP, local, 2);
  stats().AddStat(GameStats::STAT_GOLD, opponent, 5);
  stats().AddStat(GameStats::STAT_OTHER_VP, opponent, 4);

  EXPECT_EQ(stats().GetStat("   Culture Points", local), 3);
  // Culture 3 and conquest 2 add up to 5; the total is never added to directly.
  EXPECT_EQ(stats().GetStat("Points", local), 5);  // every point source counts towards the total
  EXPECT_EQ(stats().GetStat("Gold Spent", opponent), 5);
  EXPECT_EQ(stats().GetStat("Gold Spent", local), 0);
  EXPECT_EQ(stats().GetStat("Points", opponent), 4);  // gold spent is no point source

  // Column 0 is this device's player whatever its net id: on the other device the same inputs
  // fill the columns the other way round.
  NetworkPlayer::userIDOfNetPlayer0 = "them";
  // The local player is now net player 1, yet its 5 points must still come first, ahead of the
  // opponent's 4.
  engine->SetOrderedPlayers({opponent, local});
  EXPECT_EQ(stats().GetGameStat("Points").values, (std::array<int, 2>{5, 4}));

  // An unknown label is an error for both writing and reading, so a misspelt one does not quietly
  // start a new stat.
  EXPECT_THROW(stats().AddStat("Coins", local, 1), FatalError);
  EXPECT_THROW(stats().GetStat("Coins", local), FatalError);
}

TEST_F(GameStatsTest, DisplayedLabelsInOrder) {
  // The three leading spaces belong to the label, and lookups by label have to include them.
  EXPECT_EQ(stats().orderedLabels,
            (std::vector<std::string>{"Points", "   Conquest Points", "   Culture Points", "   Gold Points",
                                      "   Bonus Points", "Gold Spent", "Discounts Used", "Waste Generated",
                                      "Enemies Knocked Out", "Abilities Activated"}));
  // The ten displayed labels plus two that are only counted.
  EXPECT_EQ(stats().stats.size(), 12u);  // damage and armour are counted but not shown
  EXPECT_TRUE(stats().GetGameStat("Waste Generated").negative);
}

TEST_F(GameStatsTest, AbilityCountsOncePerCardAndRound) {
  auto* card = rt.CreateObject("Card")->AddComponent<Card>();
  auto* other = rt.CreateObject("Other")->AddComponent<Card>();
  stats().AddAbilityActivatedStat(local, card);
  // The second activation of the same card is ignored, so the two cards together give 2.
  stats().AddAbilityActivatedStat(local, card);
  stats().AddAbilityActivatedStat(local, other);
  EXPECT_EQ(stats().GetStat("Abilities Activated", local), 2);
  // Clears only the memory of which cards were counted, not the count, so the next activation
  // raises it from 2 to 3.
  stats().ClearAbilityActivatedTracking();
  stats().AddAbilityActivatedStat(local, card);
  EXPECT_EQ(stats().GetStat("Abilities Activated", local), 3);
}

TEST_F(GameStatsTest, StartGameBeginsANewTable) {
  stats().AddStat(GameStats::STAT_WASTE, local, 2);
  engine->StartGame();
  EXPECT_EQ(stats().GetStat("Waste Generated", local), 0);
}

struct RowCase {
  std::array<int, 2> values;
  bool negative;
  // Empty when neither side is better, as in a tie.
  std::optional<int> bold;  // the column drawn in the bold colour
};

TEST_F(GameStatsTest, RowDrawsTheBetterValueBold) {
  // A negative stat reverses the comparison: with 2 against 4, column 0 wins. Ties leave both
  // columns in the normal colour, whether or not the stat is negative.
  const RowCase cases[] = {
      {{3, 1}, false, 0},
      {{1, 5}, false, 1},
      {{2, 4}, true, 0},  // less waste is better
      {{4, 4}, true, std::nullopt},
      {{0, 0}, false, std::nullopt},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.values[0]) + " vs " + std::to_string(c.values[1]));
    GameStatRow* row = rt.Instantiate("GameStatRow", nullptr)->GetComponent<GameStatRow>();
    row->Init(GameStat{"Waste Generated", c.values, c.negative});
    EXPECT_EQ(row->labelText->text, "Waste Generated");
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(row->valueTexts[i]->text, std::to_string(c.values[i]));
      // An empty optional equals no index, so in a tie both columns are expected in the normal
      // colour.
      EXPECT_EQ(row->valueTexts[i]->color, c.bold == i ? row->boldColor : row->normalColor);
    }
  }
}

class GameStatsDialogTest : public GameStatsTest {
 protected:
  void SetUp() override {
    GameStatsTest::SetUp();
    SceneObject* object = rt.CreateObject("StatsDialog");
    dialog = object->AddComponent<GameStatsDialog>();
    dialog->rowParent = object->CreateChild("rows");
    // The dialog writes to each of these texts, so all of them have to exist before Init is
    // called.
    for (Ref<Text>* text : {&dialog->titleText, &dialog->contentText, &dialog->player0Text, &dialog->player1Text,
                            &dialog->buttonText})
      *text = object->CreateChild("text")->AddComponent<Text>();
  }

  std::vector<std::string> RowLabels() const {
    std::vector<std::string> labels;
    // Reads the children in order, so the result also shows the sequence of the rows.
    for (SceneObject* child : dialog->rowParent->Children()) labels.push_back(child->GetComponent<GameStatRow>()->labelText->text);
    return labels;
  }

  GameStatsDialog* dialog = nullptr;
};

TEST_F(GameStatsDialogTest, FillsNamesRowsAndMessage) {
  stats().AddStat(GameStats::STAT_OTHER_VP, local, 2);  // counted, but hidden while nothing scores bonus points
  stats().AddStat(GameStats::STAT_KNOCK_OUT, opponent, 1);
  dialog->Init("Victory!", "You won 20 coins", "Continue", 20, false, GameResult::WON, GameRewardType::MEDIUM);

  EXPECT_EQ(dialog->player0Text->text, "Alice");
  EXPECT_EQ(dialog->player1Text->text, "Bob");
  EXPECT_EQ(dialog->titleText->text, "Victory!");
  EXPECT_EQ(dialog->buttonText->text, "Continue");
  EXPECT_TRUE(dialog->contentText->gameObject().activeSelf());
  EXPECT_EQ(dialog->contentText->text, "You won 20 coins");
  EXPECT_EQ(dialog->coinsReceived, 20);
  EXPECT_EQ(dialog->rewardType, GameRewardType::MEDIUM);
  EXPECT_EQ(RowLabels(), (std::vector<std::string>{"Points", "   Conquest Points", "   Culture Points",
                                                   "   Gold Points", "Gold Spent", "Discounts Used",
                                                   "Waste Generated", "Enemies Knocked Out", "Abilities Activated"}));
  // Row 7 is the eighth label of the list above. It would move if the hidden bonus row were shown,
  // since that comes before it.
  GameStatRow* knockOuts = dialog->rowParent->GetChild(7)->GetComponent<GameStatRow>();
  EXPECT_EQ(knockOuts->valueTexts[1]->text, "1");
  // The opponent leads 1 to 0, so the second column is the bold one.
  EXPECT_EQ(knockOuts->valueTexts[1]->color, knockOuts->boldColor);

  dialog->HandleBackButton();
  EXPECT_FALSE(dialog->IsAlive());
}

TEST_F(GameStatsDialogTest, BonusRowAndRewardSelector) {
  struct Case {
    float vpPerMil;
    float vpPerKnockout;
    bool bonusRow;
  };
  // The bonus row depends on the engine's scoring rules and not on points already scored. Half a
  // point per mil is enough to show it, half a point per knockout is not, and a full point per
  // knockout is.
  for (Case c : {Case{0, 0, false}, Case{0, 0.5f, false}, Case{0.5f, 0, true}, Case{0, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.vpPerMil) + " " + std::to_string(c.vpPerKnockout));
    SceneObject* rows = dialog->rowParent.Get();
    for (SceneObject* child : rows->Children()) rt.Destroy(child);
    // Destroyed rows leave the parent at the end of a frame; without this one, RowLabels could
    // still find those of the previous case.
    host.RunFrame();
    engine->vpPerMil = c.vpPerMil;
    engine->vpPerKnockout = c.vpPerKnockout;
    dialog->Init("Defeat", "ignored", "OK", 0, true, GameResult::LOST, GameRewardType::LOW);
    std::vector<std::string> labels = RowLabels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "   Bonus Points"), c.bonusRow ? 1 : 0);
    EXPECT_FALSE(dialog->contentText->gameObject().activeSelf());  // the reward selector takes its place
  }
}

}  // namespace
