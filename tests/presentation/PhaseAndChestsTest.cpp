/*
 * Covers the banner that announces a phase and the chests shown during a conquest. Each has its
 * own fixture that builds the needed objects by hand inside the game canvas. Durations are
 * measured by running frames until no root action is left, while states that must change at once
 * are checked before the first frame. The chests take their names from one shared list in a seeded
 * random order, so that list is set up anew for each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "engine/GameRandom.h"
#include "platform/ui/AlphaGroup.h"
#include "presentation/ConquestChest.h"
#include "presentation/ConquestChests.h"
#include "presentation/PhaseDisplay.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

// Gives the scene time until this root and all others are done. There is no time limit, so every
// chain that is running has to end by itself.
double RunChain(PresentationScene& scene, PendingAction* root) {
  double start = scene.rt.time().time;
  while (AnimationManager::IsActionActive(root) || !scene.animations->rootPendingActions().empty())
    scene.host.RunFrame();
  return scene.rt.time().time - start;
}

class PhaseDisplayTest : public ::testing::Test {
 protected:
  PresentationScene scene;
  PhaseDisplay* banner = nullptr;
  std::vector<Text*> labels;
  std::vector<Image*> images;
  // The unit for the expected times below, which are given as shares of it.
  const float D = AnimationManager::PHASE_TRANSITION_DURATION();

  void SetUp() override {
    scene.ShowMatch(true);
    SceneObject* object = scene.gameCanvas->CreateChild("PhaseBanner");
    banner = object->AddComponent<PhaseDisplay>();
    banner->group = object->AddComponent<AlphaGroup>();
    // Position i in the labels, the images and the banner's texts belongs to the same phase, so
    // the tests can use a phase number as the index.
    for (int phase = 0; phase < 5; ++phase) {
      SceneObject* back = object->CreateChild("Phase" + std::to_string(phase));
      images.push_back(back->AddComponent<Image>());
      labels.push_back(back->CreateChild("Label")->AddComponent<Text>());
      // The banner is handed only the labels, yet the tests expect it to colour the image that
      // each label sits on as well.
      banner->texts.emplace_back(labels.back());
    }
    // Comes last because it dims what has been put into texts.
    banner->Init();
  }
  // The phase number and the visible banner are expected right away, before the chain has run; the
  // return value is how long the chain then takes.
  double Show(int phase) {
    PendingAction* root = AnimationManager::GetNewRootAction();
    banner->ShowPhase(root, phase);
    EXPECT_EQ(banner->currentPhase, phase);
    EXPECT_TRUE(banner->gameObject().activeSelf());
    return RunChain(scene, root);
  }
};

TEST_F(PhaseDisplayTest, InitDimsEveryLabelAndHidesTheBanner) {
  EXPECT_EQ(banner->currentPhase, -1);
  EXPECT_FALSE(banner->gameObject().activeSelf());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(labels[i]->color, banner->offColor);
    EXPECT_EQ(images[i]->color, banner->imageOffColor);
  }
}

TEST_F(PhaseDisplayTest, ChangesHoldTheChainForTheBannerWithALeadInOnlyWhenDimming) {
  struct Step {
    int from;  // -1: right after Init
    int to;
    float leadIn;  // in D
  };
  // The extra quarter is due when the old label has to fade first, as from BUILD to CONQUER or
  // from RESTORE to BUILD. From SCORE to BUILD the old label is dropped at once, and right after
  // Init there is none, so neither has a lead-in.
  const Step steps[] = {
      {-1, PhaseDisplay::BUILD, 0},
      {PhaseDisplay::BUILD, PhaseDisplay::CONQUER, 0.25f},
      {PhaseDisplay::SCORE, PhaseDisplay::BUILD, 0},
      {PhaseDisplay::RESTORE, PhaseDisplay::BUILD, 0.25f},
  };
  for (const Step& s : steps) {
    // Takes the banner back to no phase, so the rows don't depend on each other.
    banner->Init();
    if (s.from >= 0) Show(s.from);
    double seconds = Show(s.to);
    // For BUILD to CONQUER this is 0.99 + 0.25 = 1.24 times D.
    EXPECT_NEAR(seconds, (0.99f + s.leadIn) * D, 0.05) << s.from << " to " << s.to;
    EXPECT_FALSE(banner->gameObject().activeSelf());
    EXPECT_EQ(labels[s.to]->color, banner->onColor);
    EXPECT_EQ(images[s.to]->color, banner->imageOnColor);
    EXPECT_EQ(labels[s.to]->gameObject().localScale, Vec2(1, 1));
    // Right after Init there is no old phase, and -1 must not be used as an index.
    if (s.from >= 0 && s.from != s.to) {
      EXPECT_EQ(labels[s.from]->color, banner->offColor);
      EXPECT_EQ(images[s.from]->color, banner->imageOffColor);
    }
  }
}

TEST_F(PhaseDisplayTest, GoingBackDropsTheOldLabelAtOnce) {
  Show(PhaseDisplay::SCORE);
  PendingAction* root = AnimationManager::GetNewRootAction();
  banner->ShowPhase(root, PhaseDisplay::BUILD);
  // No frame has run since ShowPhase, so the old label was dimmed by the call itself and not by a
  // fade.
  EXPECT_EQ(labels[PhaseDisplay::SCORE]->color, banner->offColor);
  EXPECT_EQ(images[PhaseDisplay::SCORE]->color, banner->imageOffColor);
  EXPECT_EQ(banner->group->alpha, 0);

  // This also plays out the BUILD chain queued above, since Show waits until no root action is
  // left.
  Show(PhaseDisplay::RESTORE);
  root = AnimationManager::GetNewRootAction();
  banner->ShowPhase(root, PhaseDisplay::BUILD);
  EXPECT_EQ(labels[PhaseDisplay::RESTORE]->color, banner->onColor);  // fades after its lead-in
}

class ConquestChestsTest : public ::testing::Test {
 protected:
  PresentationScene scene;
  ConquestChests* display = nullptr;
  std::vector<ConquestChest*> chests;

  void SetUp() override {
    // The list of names is shared by all chests and outlives a single test, so names used up by
    // one test would be missing in the next.
    ConquestChest::Init();
    SceneObject* object = scene.gameCanvas->CreateChild("Conquest");
    display = object->AddComponent<ConquestChests>();
    display->chestsParent = object->CreateChild("Chests");
    display->player0Attackers = object->CreateChild("Attackers0");
    display->player1Attackers = object->CreateChild("Attackers1");
    display->vsObject = object->CreateChild("VS");
    display->vsObject->SetLocalPosition({40, 25});
    for (int i = 0; i < 3; ++i) {
      SceneObject* marker = display->chestsParent->CreateChild("Chest");
      marker->AddComponent<Image>();
      marker->CreateChild("Name")->AddComponent<Text>();
      auto* chest = marker->AddComponent<ConquestChest>();
      chest->particle = marker->CreateChild("Burst")->AddComponent<ParticleEffect>();
      // A short, known length that lets a test wait just past the end of the burst.
      chest->particle->duration = 0.5f;
      // Chests start hidden, so the active check after OpenAll shows that starting a conquest
      // switches them on.
      marker->SetActive(false);
      chests.push_back(chest);
    }
  }
  // Each call gives every chest a new name, so calling it again on the same three chests keeps
  // drawing from the shared list.
  std::vector<std::string> OpenAll() {
    std::vector<std::string> names;
    for (ConquestChest* chest : chests) {
      chest->HandleStartConquest();
      names.push_back(chest->gameObject().GetComponentInChildren<Text>(true)->text);
    }
    return names;
  }
};

TEST_F(ConquestChestsTest, AlikeSeededDevicesShowTheSameNamesAndNoneRepeats) {
  GameRandom::SetSeed(1234, true);
  std::vector<std::string> first;
  // Four rounds of three chests draw 12 names. A set of 12 means that none came twice, and 6 of
  // the 18 remain.
  for (int round = 0; round < 4; ++round)
    for (const std::string& name : OpenAll()) first.push_back(name);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 12u);
  EXPECT_EQ(ConquestChest::names.get().size(), 6u);

  // Fills the list up again before the same seed is set. Without it the second run would start
  // with the 6 names left over and could not match the first.
  ConquestChest::Init();
  GameRandom::SetSeed(1234, true);
  std::vector<std::string> second;
  for (int round = 0; round < 4; ++round)
    for (const std::string& name : OpenAll()) second.push_back(name);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(chests[0]->gameObject().activeSelf());
  EXPECT_TRUE(chests[0]->GetComponent<Image>()->enabled());
}

TEST_F(ConquestChestsTest, MoreChestsThanNamesStartTheListOver) {
  // Seven rounds need 21 names, but the list has 18. It is used up after six rounds and filled
  // again, and the last three leave 36 - 21 = 15.
  for (int i = 0; i < 7; ++i) OpenAll();
  EXPECT_EQ(ConquestChest::names.get().size(), 18u * 2 - 21);
}

TEST_F(ConquestChestsTest, AWonChestBurstsAndHidesAfterItsParticle) {
  ConquestChest* chest = chests[0];
  chest->HandleStartConquest();
  chest->HandleEndConquest();
  // The picture and the name vanish at once, but the object must stay active for the burst to
  // play. It is switched off after the 0.5 seconds of the particle, hence the wait of 0.6.
  EXPECT_FALSE(chest->GetComponent<Image>()->enabled());
  EXPECT_FALSE(chest->gameObject().GetComponentInChildren<Text>(true)->enabled());
  EXPECT_TRUE(chest->particle->isPlaying());
  EXPECT_TRUE(chest->gameObject().activeSelf());
  scene.host.RunSeconds(0.6);
  EXPECT_FALSE(chest->gameObject().activeSelf());
  EXPECT_TRUE(scene.animations->rootPendingActions().empty());
}

TEST_F(ConquestChestsTest, ResetMovesTheVsMarkerAndReleasesOnlyDirectChildStats) {
  // Works without any attackers as well: the marker goes from x = 40 to -90 and keeps its y of 25.
  display->Reset();  // empty columns
  EXPECT_EQ(display->vsObject->localPosition(), Vec2(-90, 25));

  Stat* s0 = Stat::AddStat(display->player0Attackers.Get(), 3, "ATTACK", std::nullopt, "", StatSize::SIZE_CARD_STAT);
  Stat* s1 = Stat::AddStat(display->player1Attackers.Get(), 5, "ATTACK", std::nullopt, "", StatSize::SIZE_CARD_STAT);
  // Puts one stat a level deeper, where Reset must leave it alone.
  SceneObject* holder = display->player1Attackers->CreateChild("Holder");
  Stat* nested = Stat::AddStat(holder, 1, "ATTACK", std::nullopt, "", StatSize::SIZE_CARD_STAT);
  display->vsObject->SetLocalPosition({200, 25});
  display->Reset();
  EXPECT_EQ(display->vsObject->localPosition(), Vec2(-90, 25));
  EXPECT_FALSE(s0->gameObject().activeSelf());
  EXPECT_FALSE(s1->gameObject().activeSelf());
  EXPECT_EQ(nested->gameObject().parent(), holder);
  // Released stats also leave their column. The one child that remains on the other side is the
  // holder with its nested stat.
  EXPECT_EQ(display->player0Attackers->ChildCount(), 0);
  EXPECT_EQ(display->player1Attackers->ChildCount(), 1);
}

TEST_F(ConquestChestsTest, TheVsMarkerMovesInWorldXOnlyWhenItMustGoSomewhere) {
  Vec2 here = display->vsObject->position();
  PendingAction* stay = AnimationManager::GetNewRootAction();
  // Only y differs, by 300, and that doesn't count as a move, so nothing is queued and the chain
  // isn't held up.
  display->AnimateVsTo(stay, {here.x, here.y + 300});
  EXPECT_TRUE(stay->childActions.empty());

  PendingAction* move = AnimationManager::GetNewRootAction();
  // The y of -999 must be ignored: the marker goes 150 to the right and keeps its height.
  display->AnimateVsTo(move, {here.x + 150, -999});
  ASSERT_EQ(move->childActions.size(), 1u);
  double seconds = RunChain(scene, move);
  EXPECT_NEAR(seconds, AnimationManager::FAST_MOVE_DURATION(), 0.05);
  EXPECT_FLOAT_EQ(display->vsObject->position().x, here.x + 150);
  EXPECT_FLOAT_EQ(display->vsObject->position().y, here.y);
}

}  // namespace
