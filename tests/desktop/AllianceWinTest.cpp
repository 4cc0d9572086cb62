// A won ladder match counts for the member's alliance: the disguised computer game played in the
// window against a real server, the person's picks reasoned as the hard computer reasons them.
#include <algorithm>

#include "ServerWindowTest.h"
#include "cards/District.h"
#include "engine/DrawPool.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AIPlayer.h"

namespace korvath {
namespace {

using nlohmann::json;

// Plays the person's seat as a strong player would: each pick the hard computer's best card of the
// pool, sent as the person's input; the sacrifices of war the automatic ones. The scores come from
// a computer player of its own, on no seat, so the match stays the person's against the computer.
class ReasonedPerson : public Component {
 public:
  void Awake() override {
    brain_ = gameObject().AddComponent<AIPlayer>();
    brain_->aiWeights.Setup(AIWeights::AI_BALANCED_USERID);
  }
  void Update() override {
    GameEngine* engine = GameEngine::instance;
    Player* person = engine ? engine->GetLocalPlayer() : nullptr;
    Player* other = person ? engine->GetOtherPlayer(person) : nullptr;
    if (!person || !other || engine->inputBlocked() || !person->GetNetworkPlayer()) return;
    if (engine->state == StateEnum::STATE_COMBAT && !person->DoneWithCombat()) return Sacrifice(*person, *other);
    if (engine->state != StateEnum::STATE_PLACING || person->pendingCardSelection != Direction::NONE) return;
    if (!person->currentDrawPool || !other->currentDrawPool) return;
    AIPlayer::CardList choices = person->currentDrawPool->GetDraftableDrawnCards();
    AIPlayer::CardList theirs = other->currentDrawPool->GetDraftableDrawnCards();
    if (choices.empty()) return;
    const AIPlayer::PlayerStats mine = AIPlayer::GetPlayerStats(*person, choices);
    const AIPlayer::PlayerStats oppStats = AIPlayer::GetPlayerStats(*other, theirs);
    for (Card* card : choices) brain_->CalculateCardScore(*card, mine, oppStats, choices, theirs, false);
    Card* best = *std::max_element(choices.begin(), choices.end(),
                                   [](const Card* a, const Card* b) { return a->aiScore < b->aiScore; });
    person->GetNetworkPlayer()->SendData(
        NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, person->currentDrawPool->GetDirectionOfCard(best), 0),
        false);
  }

 private:
  // The damage goes to the card the computer's reasoning values least.
  void Sacrifice(Player& person, Player& other) {
    if (!person.district || !person.GetNetworkPlayer()) return;
    const AIPlayer::PlayerStats mine = AIPlayer::GetPlayerStats(person, {});
    const AIPlayer::PlayerStats theirs = AIPlayer::GetPlayerStats(other, {});
    Card* least = nullptr;
    float lowest = 0;
    for (Card* card : person.district->GetCards()) {
      if (std::count(person.cardsSacrificed.begin(), person.cardsSacrificed.end(), card) || card->discardedPreResolution ||
          card->GetCurrentDurability() - card->pendingDamage < 1)
        continue;
      const float score = brain_->GetSacrificeScore(*card, mine, theirs);
      if (!least || score < lowest) least = card, lowest = score;
    }
    if (!least) return person.SacrificeRandomCards();
    person.GetNetworkPlayer()->SendData(
        NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, person.district->GetDirectionForCombatCard(least), 0),
        false);
  }

  AIPlayer* brain_ = nullptr;
};

class AllianceWinTest : public test::ServerWindowTest {
 protected:
  // The member's row of its alliance, as the server holds it.
  json Member(const std::string& name) {
    json data = Event(name, "AllianceGetMyData");
    for (const json& member : data["allianceDoc"].value("members", json::array()))
      if (member.value("playerName", "") == name) return member;
    return json::object();
  }
  // Searches for anyone until the disguised computer game starts, plays it and takes its chest;
  // whether the person won.
  bool PlayDisguisedGame() {
    Click(MenuScene::PLAY);
    Press("Online");
    Press("vs Anyone");
    Frames(3);
    if (!shell->inMatch()) {
      ADD_FAILURE() << "no search";
      return false;
    }
    GameEngine& engine = shell->match()->match().engine();
    for (int frame = 0; frame < 400 && !(menu().isFakeMPGame && engine.state != StateEnum::STATE_PREGAME); ++frame) {
      Frames(1, 0.5);
      SDL_Delay(2);
    }
    EXPECT_TRUE(menu().isFakeMPGame);
    host->runtime().CreateObject("Person")->AddComponent<ReasonedPerson>();
    for (int frame = 0; frame < 20000 && !shell->match()->match().statsDialog(); ++frame) host->RunFrame(0.5);
    GameStatsDialog* statistics = shell->match()->match().statsDialog();
    const bool won = statistics && statistics->result == GameResult::WON;
    if (statistics) results += (statistics->titleText ? statistics->titleText->text : "?") + "; ";
    PickTheChest();
    return won;
  }
  std::string results;  // the titles of the games played
};

INSTANTIATE_TEST_SUITE_P(Stores, AllianceWinTest, ::testing::Values("sqlite", "postgresql"));

TEST_P(AllianceWinTest, AWonDisguisedGameCountsForTheMembersAlliance) {
  OpenOnline();
  Enter("Register", "ada");
  DismissPopUps();
  ASSERT_EQ(Event("ada", "AllianceCreate", {{"allianceName", "Iron Hand"}, {"allianceDescription", "We win"}})["result"],
            "success");
  Close();
  OpenOnline();
  Enter("Login", "ada");  // the alliance comes with the account
  DismissPopUps();
  ASSERT_EQ(Member("ada").value("timeWonToday", -1), 0);
  bool won = false;
  for (int game = 0; game < 3 && !won; ++game) {
    won = PlayDisguisedGame();
    for (int i = 0; i < 100; ++i) {
      Frames(1);
      SDL_Delay(5);
    }
    if (!won) {
      EXPECT_EQ(Member("ada").value("timeWonToday", -1), 0) << "a game not won counted";
    }
  }
  ASSERT_TRUE(won) << "three games without a win: " << results;
  EXPECT_GT(Member("ada").value("timeWonToday", 0), 0);
  EXPECT_EQ(menu().user.thisMonthStats.wins, 1);
}

}  // namespace
}  // namespace korvath
