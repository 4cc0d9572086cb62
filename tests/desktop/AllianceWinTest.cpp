// A won ladder match counts for the member's alliance: the disguised computer game played in the
// window against a korvath-server of the test's own (SQLite and PostgreSQL), the person's picks
// reasoned as the hard computer reasons them.
#include <algorithm>

#include "ServerWindowTest.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "opponents/AIPlayer.h"

namespace korvath {
namespace {

using nlohmann::json;

// Plays the person's seat as a strong player would: each pick the hard computer's best card of the
// pool, each war damage on the card it values least, sent as the person's inputs. The scores come
// from a computer player of its own, on no seat, so the match stays the person's against the computer.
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
    Click("PlayLoadout");  // the loadout as it stands
    WaitFor([this] { return shell->inMatch(); });  // the search starts on the server's ticket
    if (!shell->inMatch()) {
      ADD_FAILURE() << "no search";
      return false;
    }
    auto started = [this] {
      return menu().isFakeMPGame && shell->match() && shell->match()->match().engine().state != StateEnum::STATE_PREGAME;
    };
    // The search gives up on the game's clock, then leaves its room over the socket: a loaded
    // machine gets more frames, not a shorter wait.
    const Uint64 deadline = SDL_GetTicks64() + 30000;
    for (int frame = 0; !started() && (frame < 400 || SDL_GetTicks64() < deadline); ++frame) {
      Frames(1, 0.5);
      SDL_Delay(2);
    }
    EXPECT_TRUE(menu().isFakeMPGame);
    Ref<ReasonedPerson> person(host->runtime().CreateObject("Person")->AddComponent<ReasonedPerson>());
    // Half-second frames send the metrics faster than the server takes them: its refusals are
    // answers, no lost link, so the game never stops for a reconnection.
    bool lost = false;
    for (int frame = 0; frame < 20000 && shell->match() && !shell->match()->match().statsDialog(); ++frame) {
      lost = lost || shell->match()->match().menu().localPlayerDisconnected;
      host->RunFrame(0.5);
    }
    EXPECT_FALSE(lost) << "the disguised game took its link for lost";
    GameStatsDialog* statistics = shell->match() ? shell->match()->match().statsDialog() : nullptr;
    const bool won = statistics && statistics->result == GameResult::WON;
    if (statistics) results += (statistics->titleText ? statistics->titleText->text : "?") + "; ";
    PickTheChest();
    if (person) host->runtime().Destroy(&person->gameObject());
    return won;
  }
  std::string results;  // the titles of the games played
};

INSTANTIATE_TEST_SUITE_P(Stores, AllianceWinTest, ::testing::Values("sqlite", "postgresql"));

// The server deals each game's seed, so a game may be lost: the person plays until a win, and a
// game not won counts for nobody.
TEST_P(AllianceWinTest, AWonDisguisedGameCountsForTheMembersAlliance) {
  OpenOnline();
  Enter("Register", "ada");
  DismissPopUps();
  ASSERT_EQ(Event("ada", "AllianceCreate", {{"allianceName", "Iron Hand"}, {"allianceDescription", "We win"}})["result"],
            "success");
  Close();
  Reopen();  // the alliance comes with the account
  WaitUntilSettled();
  DismissPopUps();
  ASSERT_EQ(Member("ada").value("timeWonToday", -1), 0);
  bool won = false;
  for (int game = 0; game < 8 && !won; ++game) {
    won = PlayDisguisedGame();
    WaitUntilSettled();  // the account downloaded again after the match
    if (!won) {
      EXPECT_EQ(Member("ada").value("timeWonToday", -1), 0) << "a game not won counted";
    }
  }
  ASSERT_TRUE(won) << "eight games without a win: " << results;
  // The win goes to the server after the ladder's booking, while the match's end is shown.
  int64_t wonToday = 0;
  for (int poll = 0; poll < 20 && !wonToday; ++poll) {
    if (poll) {
      Frames(10);
      SDL_Delay(50);
    }
    wonToday = Member("ada").value("timeWonToday", int64_t{0});
  }
  EXPECT_GT(wonToday, 0);
  EXPECT_EQ(menu().user.thisMonthStats.wins, 1);
}

}  // namespace
}  // namespace korvath
