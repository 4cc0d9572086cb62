/*
 * Runs matches between computer players on a headless host and checks what they put on screen and
 * play as sound, that one ends in the same state as a match run without a scene, and how a result
 * is worded. The fixture tests build a match, seat its players, start it and only then step it,
 * sampling as they go, because banners, chests and flying icons may be gone by the end. The seed
 * comparison sets up its own host, audio device and sprites, and the title test needs no match at
 * all.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "presentation/AudioManager.h"
#include "scene/MatchSounds.h"

#include <set>

#include "app/AutoSeats.h"
#include "app/MatchSummary.h"
#include "cards/Stat.h"
#include "engine/GameStatRow.h"
#include "engine/GameStatsDialog.h"
#include "platform/ui/Text.h"
#include "presentation/ConquestChest.h"
#include "presentation/ConquestChests.h"
#include "presentation/FloatingText.h"
#include "presentation/PhaseDisplay.h"
#include "presentation/FocusManager.h"
#include "presentation/FocusRing.h"
#include "platform/ui/Image.h"
#include "scene/CardTemplates.h"
#include "cards/Card.h"
#include <algorithm>
#include "tests/SourceTables.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// Adds nothing to the fixture; the subclass gives these tests a suite name of their own.
class MatchShowTest : public LocalMatchFixture {};

// What a watched match shows on its way, frame by frame at a tenth of a second.
TEST_F(MatchShowTest, AWatchedMatchShowsItsPhasesChestsFlightsAndSoundsAndEndsInItsStatistics) {
  Make(LocalMatchKind::Watch, 7);
  host.runtime().CreateObject("Seats")->AddComponent<AutoSeats>();
  match->Start();
  step = 0.1;

  std::set<int> phases;
  std::set<std::string> places;
  int floatingTexts = 0, flights = 0;
  SceneObject& icons = *match->scene().iconLayer;
  // The frame limit makes a stuck match fail at the assertion below instead of looping forever:
  // 60000 steps of 0.1 are 6000 seconds of match time.
  for (int frame = 0; frame < 60000 && !match->ended(); ++frame) {
    Step();
    PhaseDisplay& banner = *engine().phaseDisplay;
    bool started = engine().state != StateEnum::STATE_PREGAME;
    // A phase counts only while the banner is visible and the match has left STATE_PREGAME,
    // because the set must later equal the five phases exactly and one stray value would break
    // that.
    if (started && banner.gameObject().activeInHierarchy()) phases.insert(banner.currentPhase);
    if (engine().conquestChests->activeInHierarchy())
      for (ConquestChest* chest : engine().conquestChests->GetComponentsInChildren<ConquestChest>())
        places.insert(chest->gameObject().GetComponentInChildren<Text>(true)->text);
    for (SceneObject* child : icons.Children()) {
      if (!child->activeInHierarchy()) continue;
      // Adds one for each frame an icon is visible, so a text seen for five frames adds 5. The
      // totals show that icons appeared, not how many there were.
      floatingTexts += child->GetComponent<FloatingText>() != nullptr;
      flights += child->GetComponent<Stat>() != nullptr;
    }
  }
  // Stops here on failure, since the result is dereferenced below.
  ASSERT_TRUE(match->ended());

  EXPECT_EQ(phases, (std::set<int>{PhaseDisplay::BUILD, PhaseDisplay::CONQUER, PhaseDisplay::WAR, PhaseDisplay::SCORE,
                                   PhaseDisplay::RESTORE}));
  EXPECT_EQ(places.size(), 12u) << "three chests in each of four rounds, no name twice";
  EXPECT_GT(floatingTexts, 0);
  EXPECT_GT(flights, 0);
  for (const char* sound :
       {"deal", "build", "coins", "points", "swoosh", "damageNormal", "damageBigger", "damageDeath"})
    EXPECT_GT(audio.Starts(sound), 0) << sound;
  // Music from the start, on by default, track after track.
  int tracks = 0;
  // The comparison adds 0 or 1, so a track that started twice still counts once.
  for (const char* track : MatchSounds::MUSIC) tracks += audio.Starts(track) > 0;
  EXPECT_EQ(tracks, 3);
  EXPECT_TRUE(AudioManager::instance->musicSource->isPlaying());

  GameStatsDialog* stats = match->statsDialog();
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->titleText->text,
            LocalMatch::GameOverTitle(*match->result(), engine().GetLocalPlayer()->playerName(),
                                      engine().GetRemotePlayer()->playerName(), false));
  EXPECT_EQ(stats->player0Text->text, "Player 1");
  EXPECT_EQ(stats->player1Text->text, engine().GetRemotePlayer()->playerName());  // its rival's name
  std::vector<GameStatRow*> rows = stats->rowParent->GetComponentsInChildren<GameStatRow>();
  ASSERT_EQ(rows.size(), engine().stats.orderedLabels.size() - 1);  // no bonus points by these rules
  EXPECT_EQ(rows.front()->labelText->text, GameStats::STAT_VP);
  for (int column = 0; column < 2; ++column)
    EXPECT_EQ(rows.front()->valueTexts[column]->text,
              std::to_string(engine().GetPlayerByLocation(column)->vp->amount()));

  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(LinesWith("sprite reference").empty()) << LinesWith("sprite reference").front();
  EXPECT_TRUE(LinesWith("<color=red>").empty()) << LinesWith("<color=red>").front();
}

// The screen changes nothing of the rules: a watched match plays out as `korvath match` does.
// An ability's ring lies over the card's ability text, not the whole card, and the text's
// highlight rises and lights up under it.
TEST_F(MatchShowTest, AnAbilitysRingLiesOverItsTextWhichLightsUp) {
  step = 0.05;
  Make(LocalMatchKind::Watch, 7);
  AutoSeats::AddComputerPlayers(engine(), {SeatKind::Normal, SeatKind::Normal});
  match->Start();
  FocusRing* ring = nullptr;
  // Stops at the first ring, and its size is compared before another step can move or remove it.
  for (int frame = 0; frame < 20000 && !ring && !match->ended(); ++frame) {
    Step();
    ring = FocusManager::instance->_focusRing.Get();
  }
  ASSERT_TRUE(ring);
  Card* card = ring->source->GetComponent<Card>();
  ASSERT_TRUE(card);
  SceneObject* highlight = card->gameObject().FindChild(CardTemplates::ABILITY_HIGHLIGHT);
  ASSERT_TRUE(highlight);
  // The ring is about a third taller than the highlight: a highlight 50 high needs a ring between
  // 66.5 and 67.5.
  EXPECT_NEAR(ring->gameObject().size().y, highlight->size().y * 1.34f, 0.5f);
  EXPECT_LT(ring->gameObject().size().y, card->gameObject().size().y);
  // Keeps the highest alpha of 20 steps, one second at 0.05, so the highlight may fade again
  // without failing the check.
  float lit = 0;
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    lit = std::max(lit, highlight->GetComponent<Image>()->color.a);
  }
  EXPECT_GT(lit, 0.3f);
}

// Both matches use seed 11 and the same tables, so differing hashes mean that the scene or its
// timing influenced play.
TEST(WatchedMatchTest, EndsInTheSameStateAsTheHeadlessMatchOfItsSeed) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  uint64_t headless = 0;
  {
    // Only the hash leaves this block; the headless match is gone before the watched one is built.
    HeadlessMatch match(*tables);
    ASSERT_TRUE(match.Play(11)) << match.error();
    headless = match.Summary().stateHash;
  }
  HeadlessHost host;
  SilentAudioDevice audio(host.clock());
  IAudioDevice::SetCurrent(&audio);
  SpriteRegistry sprites;
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Watch;
  options.tables = tables->cardsAndRivals;
  options.botNamesTable = tables->botNames;
  options.seed = 11;
  {
    // The inner block destroys the match while its audio device is still the current one.
    LocalMatch match(host.runtime(), sprites, options);
    host.runtime().CreateObject("Seats")->AddComponent<AutoSeats>();
    match.Start();
    // The end is tested after every three frames, so up to two more may run before the hash is
    // taken.
    for (int frame = 0; frame < 20000 && !match.ended(); ++frame) host.RunFrames(3);
    ASSERT_TRUE(match.ended());
    EXPECT_EQ(MatchSummary::StateHash(match.engine()), headless);
  }
  IAudioDevice::SetCurrent(nullptr);
}

// Results are seen from the first name's side: FORFEIT makes Player 2 the winner, while WON with
// opponentLeft set adds "(Player 2 forfeit)" to Player 1's win.
TEST(GameOverTitleTest, NamesTheWinnerAtOneDevice) {
  struct Case {
    GameResult result;
    bool opponentLeft;
    const char* title;
  };
  const Case cases[] = {
      {GameResult::WON, false, "Player 1 wins"},
      {GameResult::WON, true, "Player 1 wins (Player 2 forfeit)"},
      {GameResult::LOST, false, "Player 2 wins"},
      {GameResult::TIED, false, "Tie Game!"},
      {GameResult::FORFEIT, false, "Player 2 wins (Player 1 forfeit)"},
      {GameResult::OPPONENT_FORFEIT_EARLY, true, "Player 2 Left Early"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalMatch::GameOverTitle(c.result, "Player 1", "Player 2", c.opponentLeft), c.title);
}

}  // namespace
