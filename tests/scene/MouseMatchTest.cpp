#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AutoSeats.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "engine/DrawPool.h"
#include "engine/GameStatsDialog.h"
#include "engine/PauseDialog.h"
#include "opponents/AIPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/CardSkillText.h"
#include "presentation/DialogManager.h"
#include "presentation/PhaseDisplay.h"
#include "presentation/RandomScale.h"
#include "presentation/TooltipManager.h"
#include "scene/PauseMenu.h"
#include "shell/MainMenuManager.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

class MouseMatchTest : public LocalMatchFixture {
 protected:
  // A card a player could still place damage on, as the screen shows it.
  static Card* CardTakingDamage(const Player& player) {
    for (Card* card : player.district->GetCards())
      if (!card->discardedPreResolution && card->GetCurrentDurability() - card->pendingDamage >= 1) return card;
    return nullptr;
  }

  // One click for whichever seat has a choice to make now, as a person would: a pool card of
  // the side still to pick, or an own district card of the side still placing damage.
  bool ClickForASeat() {
    GameEngine& e = engine();
    if (e.inputBlocked()) return false;
    for (Player* player : e.orderedPlayers()) {
      if (e.state == StateEnum::STATE_PLACING && player->pendingCardSelection == Direction::NONE) {
        for (Card* card : player->currentDrawPool->GetCards())
          if (!card->undraftable) {
            Click(card->gameObject());
            return true;
          }
      }
      if (e.state == StateEnum::STATE_COMBAT && !player->DoneWithCombat())
        if (Card* card = CardTakingDamage(*player)) {
          Click(card->gameObject());
          return true;
        }
    }
    return false;
  }

  Button* ButtonLabelled(SceneObject& under, const std::string& label) {
    for (Button* button : under.GetComponentsInChildren<Button>())
      if (Text* text = button->gameObject().GetComponentInChildren<Text>(); text && text->text == label) return button;
    return nullptr;
  }
};

TEST_F(MouseMatchTest, AWholePassAndPlayMatchIsPlayedToItsEndWithTheMouseAlone) {
  Make(LocalMatchKind::PassAndPlay, 11);
  match->Start();
  Text* caption = host.runtime().Find("TurnCaption")->GetComponent<Text>();
  std::set<std::string> captions;
  for (int frame = 0; frame < 40000 && !match->ended() && !HasFatalFailure(); ++frame) {
    Step();
    if (!engine().inputBlocked()) captions.insert(caption->text);
    ClickForASeat();
  }
  // Whose pick and whose war it is, by name, whenever a seat has to act. The second seat of pass
  // and play bears its rival's name.
  const std::string first = engine().GetPlayerByLocation(0)->playerName();
  const std::string second = engine().GetPlayerByLocation(1)->playerName();
  EXPECT_EQ(first, "Player 1");
  EXPECT_TRUE(captions.count(first + " and " + second + " to pick"));
  EXPECT_TRUE(captions.count(second + " to pick"));
  EXPECT_TRUE(captions.count("War: " + first + " and " + second + " to sacrifice") ||
              captions.count("War: " + first + " to sacrifice") || captions.count("War: " + second + " to sacrifice"));
  for (const std::string& line : captions)
    EXPECT_TRUE(line.find(first) != std::string::npos || line.find(second) != std::string::npos) << line;
  ASSERT_TRUE(match->ended()) << "rounds played: " << engine().currentRound + 1;
  EXPECT_EQ(engine().currentRound, 3);
  // Every move of the match was a click: the seed, the start and one input per click.
  EXPECT_EQ(engine().replayLog.Count(), 2 + clicks);

  // The statistics dialog ends it, and its button closes it.
  GameStatsDialog* stats = match->statsDialog();
  ASSERT_TRUE(stats);
  for (int frame = 0; frame < 8; ++frame) Step();
  Button* okay = ButtonLabelled(stats->gameObject(), "Okay");
  ASSERT_TRUE(okay);
  Click(okay->gameObject());
  Step();
  Step();
  EXPECT_FALSE(match->statsDialog());
  EXPECT_TRUE(LinesWith("<color=red>").empty()) << LinesWith("<color=red>").front();
  EXPECT_TRUE(LinesWith("sprite reference").empty()) << LinesWith("sprite reference").front();
  EXPECT_TRUE(match->scene().canvas->gameObject().GetComponent<RandomScale>());  // its sprite scale found them all
}

TEST_F(MouseMatchTest, AgainstTheComputerThePersonAloneIsNamedUntilThePick) {
  Make(LocalMatchKind::VsComputer, 5);
  engine().GetPlayerByLocation(1)->AddAI(AIPlayer::AI_NORMAL, std::nullopt);
  match->Start();
  auto drafting = [this] { return engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked(); };
  for (int frame = 0; frame < 400 && !drafting(); ++frame) Step();
  ASSERT_TRUE(drafting());
  Step();
  Text* caption = host.runtime().Find("TurnCaption")->GetComponent<Text>();
  // The computer picks only after the person, so it is not named while it waits for that.
  EXPECT_FALSE(engine().GetPlayerByLocation(1)->IsSelectionReady());
  EXPECT_EQ(caption->text, engine().GetPlayerByLocation(0)->playerName() + " to pick");
}

TEST_F(MouseMatchTest, TheMenuButtonPausesAndTheQuitButtonForfeits) {
  Make(LocalMatchKind::PassAndPlay, 5);
  match->Start();
  auto drafting = [this] { return engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked(); };
  for (int frame = 0; frame < 400 && !drafting(); ++frame) Step();
  ASSERT_TRUE(drafting());

  PauseDialog& pause = *engine().pauseDialog;
  Click(*engine().menuButton);
  Step();
  ASSERT_TRUE(pause.gameObject().activeInHierarchy());
  // The dialog's shade keeps the cards below from clicks.
  Card* card = engine().GetLocalPlayer()->currentDrawPool->GetCards().front();
  for (SceneObject* hit = match->events().RaycastObject(ScreenOf(card->gameObject())); hit; hit = hit->parent())
    EXPECT_NE(hit, &card->gameObject());

  Click(ButtonLabelled(pause.gameObject(), "Resume")->gameObject());
  Step();
  EXPECT_FALSE(pause.gameObject().activeInHierarchy());

  // Forfeit asks first; keeping on playing leaves the match as it was.
  Click(*engine().menuButton);
  Step();
  Click(pause.quitButton->gameObject());
  Step();
  Step();  // the question lays itself out
  Dialog* question = DialogManager::instance->gameDialogsParent->GetComponentInChildren<Dialog>();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->titleText->text, PauseMenu::CONFIRM_TITLE);
  Click(question->button1->gameObject());
  for (int frame = 0; frame < 10; ++frame) Step();
  EXPECT_FALSE(match->ended());
  EXPECT_FALSE(DialogManager::instance->gameDialogsParent->GetComponentInChildren<Dialog>());

  Click(pause.quitButton->gameObject());
  Step();
  Step();
  question = DialogManager::instance->gameDialogsParent->GetComponentInChildren<Dialog>();
  ASSERT_TRUE(question);
  Click(question->button2->gameObject());
  for (int frame = 0; frame < 400 && !match->ended(); ++frame) Step();
  ASSERT_TRUE(match->ended());
  EXPECT_EQ(*match->result(), GameResult::FORFEIT);
  EXPECT_FALSE(pause.gameObject().activeInHierarchy());
  ASSERT_TRUE(match->statsDialog());
  EXPECT_EQ(match->statsDialog()->titleText->text,
            engine().GetPlayerByLocation(1)->playerName() + " wins (Player 1 forfeit)");
}

}  // namespace

namespace {

class DealClickTest : public MouseMatchTest {};

TEST_F(DealClickTest, AClickDuringTheDealIsKeptForWhenInputOpens) {
  Make(LocalMatchKind::PassAndPlay, 5);
  match->Start();
  Player& player = *engine().GetPlayerByLocation(0);
  auto dealing = [&] {
    return player.currentDrawPool && player.currentDrawPool->GetCards().size() == 4 && engine().inputBlocked();
  };
  for (int frame = 0; frame < 400 && !dealing(); ++frame) Step();
  ASSERT_TRUE(dealing());
  Card* card = player.currentDrawPool->GetCardByDirection(Direction::UP);
  for (int frame = 0; frame < 400 && match->events().RaycastObject(ScreenOf(card->gameObject())) == nullptr; ++frame) Step();
  ASSERT_EQ(engine().state, StateEnum::STATE_PREGAME);  // no choice taken yet
  Click(card->gameObject());
  Step();
  for (int frame = 0; frame < 400 && engine().inputBlocked(); ++frame) Step();
  Step();
  Step();
  EXPECT_EQ(player.pendingCardSelection, Direction::UP);
  // The other seat was not clicked: it still has its choice to make.
  EXPECT_EQ(engine().GetPlayerByLocation(1)->pendingCardSelection, Direction::NONE);
}

TEST_F(MouseMatchTest, BothSeatsClickingWhileInputIsSuspendedBothPick) {
  Make(LocalMatchKind::PassAndPlay, 3);
  match->Start();
  for (int frame = 0; frame < 400 && (engine().state != StateEnum::STATE_PLACING || engine().inputBlocked()); ++frame)
    Step();
  ASSERT_FALSE(engine().inputBlocked());
  engine().SuspendInput();  // a step of the match is still running
  for (int location : {0, 1}) {
    Card* card = nullptr;
    for (Card* c : engine().GetPlayerByLocation(location)->currentDrawPool->GetCards())
      if (!c->undraftable) card = c;
    ASSERT_TRUE(card);
    Click(card->gameObject());
    Step();
  }
  engine().AcceptInput();  // the step ends
  for (int frame = 0; frame < 200 && engine().turnsTaken == 0; ++frame) Step();
  EXPECT_EQ(engine().turnsTaken, 1);  // both held picks were applied and the turn resolved
  EXPECT_EQ(engine().replayLog.Count(), 4);
}

TEST_F(MouseMatchTest, PassAndPlaySeatsTheProfileAndTheLoadoutsSecondRival) {
  Make(LocalMatchKind::PassAndPlay, 6);
  match->menu().user.SetUnlockedCardsWithoutSavingLocally({"archers"});
  match->Start();
  for (int frame = 0; frame < 4 && engine().state == StateEnum::STATE_PREGAME; ++frame) Step();
  const std::vector<Rival>& rivals = GameData::instance->rivals;
  Player& first = *engine().GetPlayerByLocation(0);
  Player& second = *engine().GetPlayerByLocation(1);
  EXPECT_EQ(first.playerName(), "Player 1");
  EXPECT_EQ(first.rivalID, rivals[0].rivalID);
  EXPECT_EQ(second.rivalID, rivals[1].rivalID);  // the default second rival of pass and play
  EXPECT_EQ(second.playerName(), rivals[1].rivalName);
  for (Player* side : {&first, &second}) EXPECT_EQ(side->unlockedCards, (std::vector<std::string>{"archers"}));
  ReplayLog::LogForSerializing record = engine().replayLog.Record();
  EXPECT_EQ(record.netPlayer1Cards, (std::vector<std::string>{"archers"}));  // and the record keeps them
  EXPECT_EQ(record.netPlayer1Rival, rivals[1].rivalID);
}

// A tap on a card whose ability tip the resting mouse opened picks it, also when the press and
// the release come within one frame, as a touchpad's tap does.
TEST_F(MouseMatchTest, ATapOnACardShowingItsHoverTipPicksIt) {
  Make(LocalMatchKind::VsComputer, 5);
  engine().GetPlayerByLocation(1)->AddAI(AIPlayer::AI_NORMAL, std::nullopt);
  match->Start();
  auto drafting = [this] { return engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked(); };
  for (int frame = 0; frame < 400 && !drafting(); ++frame) Step();
  ASSERT_TRUE(drafting());
  Player& person = *engine().GetLocalPlayer();
  CardSkillText* tip = nullptr;
  for (Card* card : person.currentDrawPool->GetCards())
    for (CardSkillText* text : card->gameObject().GetComponentsInChildren<CardSkillText>())
      if (!tip && !text->TooltipText().empty()) tip = text;
  ASSERT_TRUE(tip);
  Vec2 at = ScreenOf(tip->gameObject());
  match->events().PointerMove(PointerEventData::kMouse, at);
  for (int frame = 0; frame < 4; ++frame) Step();
  ASSERT_TRUE(TooltipManager::instance->IsShowing());
  match->events().PointerDown(PointerEventData::kMouse, at);
  match->events().PointerUp(PointerEventData::kMouse, at);
  Step();
  EXPECT_NE(person.pendingCardSelection, Direction::NONE);
  EXPECT_FALSE(TooltipManager::instance->IsShowing());
}

// While nobody is to act the caption names the phase: the conquest and the war are no draft.
TEST_F(MouseMatchTest, TheCaptionNamesTheConquestAndTheWar) {
  Make(LocalMatchKind::Watch, 7);
  AutoSeats::AddComputerPlayers(engine(), {SeatKind::Normal, SeatKind::Normal});
  match->Start();
  Text* caption = host.runtime().Find("TurnCaption")->GetComponent<Text>();
  std::set<std::string> duringConquest, duringWar;
  for (int frame = 0; frame < 6000 && engine().currentRound < 1; ++frame) {
    Step();
    int phase = engine().phaseDisplay->currentPhase;
    if (phase == PhaseDisplay::CONQUER) duringConquest.insert(caption->text);
    if (phase == PhaseDisplay::WAR) duringWar.insert(caption->text);
  }
  EXPECT_EQ(duringConquest, std::set<std::string>{"Conquest"});
  ASSERT_FALSE(duringWar.empty());
  EXPECT_FALSE(duringWar.count("Draft"));
}

// The pause dialog's switches read as the player set them before the match.
TEST_F(MouseMatchTest, ThePauseDialogShowsTheSwitchesAsTheyAre) {
  Make(LocalMatchKind::PassAndPlay, 5);
  AudioManager::instance->InitFromUserData(false, false);  // as the shell hands the player's switches in
  match->Start();
  auto drafting = [this] { return engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked(); };
  for (int frame = 0; frame < 400 && !drafting(); ++frame) Step();
  ASSERT_TRUE(drafting());
  Click(*engine().menuButton);
  Step();
  SceneObject& pause = engine().pauseDialog->gameObject();
  ASSERT_TRUE(pause.activeInHierarchy());
  EXPECT_TRUE(ButtonLabelled(pause, "Sound: Off"));
  EXPECT_TRUE(ButtonLabelled(pause, "Music: Off"));
  Click(ButtonLabelled(pause, "Music: Off")->gameObject());
  Step();
  EXPECT_TRUE(ButtonLabelled(pause, "Music: On"));
}

}  // namespace
