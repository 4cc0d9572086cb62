// The three tutorials played to their end by a player following their boxes, on the real match.
#include <gtest/gtest.h>

#include "TutorialScene.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/LocalStorageManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "tests/SourceTables.h"

using namespace korvath;
using namespace korvath::tutorialtest;

namespace {

std::vector<std::string> Titles(const TutorialDriver& driver) {
  std::vector<std::string> titles;
  for (const auto& step : driver.shown()) titles.push_back(step.title);
  return titles;
}

User& Profile() { return MainMenuManager::instance->user; }

}  // namespace

TEST(TutorialPlayTest, EachTutorialPlaysToItsEndInOrderAndIsRecordedAndPaidOnce) {
  struct Case {
    const char* id;
    int offset;
    std::vector<std::string> someTitles;  // shown in this order
    const char* firstTitle;
  };
  const Case cases[] = {
      {"basicsMerged", 18000, {"Overview", "Select a Card", "Result", "Conquests", "Type", "End of Round", "Final Round", "Continue"}, "Overview"},
      {"war", 16000, {"War", "Armor", "Assign Damage", "Scoring", "Ruination", "Restoration", "Permanent Damage", "Continue"}, "War"},
      {"economy", 15000, {"Economy", "Income", "Discounts", "Discount", "Opponent Resources", "Tax", "Gold Management"}, "Economy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SaveFolder save;
    int coinsBefore = 0;
    {
      TutorialDriver driver(test::SourceTablesOrEmpty());
      ASSERT_TRUE(driver.Play(c.id)) << driver.error();
      const auto& shown = driver.shown();
      ASSERT_FALSE(shown.empty());
      // One metric per box, counting down the script to its last box.
      EXPECT_EQ(shown.front().title, c.firstTitle);
      EXPECT_EQ(shown.back().metric, c.offset);
      for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i].metric, shown[i - 1].metric) << i;
      std::vector<std::string> titles = Titles(driver);
      auto at = titles.begin();
      for (const std::string& title : c.someTitles) {
        at = std::find(at, titles.end(), title);
        EXPECT_NE(at, titles.end()) << title;
      }
      for (const auto& step : shown) EXPECT_EQ(step.content.find('{'), std::string::npos) << step.content;
      EXPECT_TRUE(Profile().CompletedTutorial(c.id));
      EXPECT_TRUE(driver.rewardPaid());
      EXPECT_FALSE(TutorialManager::instance->inTutorial());
      coinsBefore = Profile().coins();
      EXPECT_GE(coinsBefore, 50);
    }
    // Played again from the same save: recorded already, nothing paid.
    TutorialDriver again(test::SourceTablesOrEmpty());
    ASSERT_TRUE(again.Play(c.id)) << again.error();
    EXPECT_FALSE(again.rewardPaid());
    EXPECT_EQ(Profile().coins(), coinsBefore);
  }
}

TEST(TutorialPlayTest, FirstStepMetrics) {
  struct Case {
    const char* id;
    int metric;
    const char* title;
  };
  for (Case c : {Case{"basicsMerged", 18042, "Overview"}, Case{"war", 16015, "War"}, Case{"economy", 15011, "Economy"}}) {
    SCOPED_TRACE(c.id);
    SaveFolder save;
    TutorialDriver driver(test::SourceTablesOrEmpty());
    ASSERT_TRUE(driver.Play(c.id, 1)) << driver.error();
    ASSERT_FALSE(driver.shown().empty());
    EXPECT_EQ(driver.shown().front().metric, c.metric);
    EXPECT_EQ(driver.shown().front().title, c.title);
  }
}

// Leaving with steps left records nothing and pays nothing; a new run starts from step 1 and
// plays past the first stretch again.
TEST(TutorialPlayTest, QuitAndRestartBasics) {
  SaveFolder save;
  {
    TutorialDriver driver(test::SourceTablesOrEmpty());
    ASSERT_TRUE(driver.Play("basicsMerged", 24)) << driver.error();
    EXPECT_FALSE(driver.rewardPaid());
    EXPECT_FALSE(Profile().CompletedTutorial("basicsMerged"));
    EXPECT_EQ(Profile().coins(), 0);
  }
  TutorialDriver driver(test::SourceTablesOrEmpty());
  ASSERT_TRUE(driver.Play("basicsMerged", 20)) << driver.error();
  ASSERT_EQ(driver.shown().size(), 20u);
  EXPECT_EQ(driver.shown().front().title, "Overview");
  EXPECT_EQ(driver.shown()[19].title, "Scoring");  // step 20
  EXPECT_EQ(driver.shown()[19].metric, 18023);
}

// When the damage splits, the split prompt comes with the half that is left to place.
TEST(TutorialPlayTest, WarShowsTheSplitPromptWithTheDamageLeft) {
  SaveFolder save;
  TutorialDriver driver(test::SourceTablesOrEmpty());
  // Every damage goes on the card that can take least of it.
  driver.chooseSacrifice = [](const Player& player) {
    Card* weakest = nullptr;
    for (Card* card : player.district->GetCards()) {
      int left = card->GetCurrentDurability() - card->pendingDamage;
      if (card->discardedPreResolution || left < 1) continue;
      if (!weakest || left < weakest->GetCurrentDurability() - weakest->pendingDamage) weakest = card;
    }
    return weakest ? player.district->GetDirectionForCombatCard(weakest) : Direction::NONE;
  };
  ASSERT_TRUE(driver.Play("war")) << driver.error();
  auto split = std::find_if(driver.shown().begin(), driver.shown().end(),
                            [](const auto& step) { return step.title == "Split Damage"; });
  ASSERT_NE(split, driver.shown().end());
  EXPECT_NE(split->content.find("The Damage split in half"), std::string::npos);
  EXPECT_NE(split->content.find(".a"), std::string::npos);
  EXPECT_EQ(split->content.find("{damage}"), std::string::npos);
}

// A completion the profile cannot book ends the match without the reward, closes the notice,
// and leaves the tutorial to be completed (and paid) another time.
TEST(TutorialPlayTest, AFailedCompletionRecordEndsWithoutTheReward) {
  SaveFolder save;
  {
    TutorialDriver driver(test::SourceTablesOrEmpty());
    // Without the local save, the offline completion cannot be booked.
    bool ended = false;
    int callback = Log::AddCallback([&](LogLevel, const std::string& message, const std::string&) {
      if (message.rfind("starting tutorial", 0) == 0 && LocalStorageManager::instance)
        LocalStorageManager::instance->runtime().Destroy(LocalStorageManager::instance.get());
    });
    ended = driver.Play("economy");
    Log::RemoveCallback(callback);
    ASSERT_TRUE(ended) << driver.error();
    EXPECT_FALSE(driver.rewardPaid());
    EXPECT_FALSE(Profile().CompletedTutorial("economy"));
    for (SceneObject* layer : {DialogManager::instance->gameDialogsParent.Get(), DialogManager::instance->dialogsParent.Get()})
      if (layer)
        for (Dialog* dialog : layer->GetComponentsInChildren<Dialog>(false))
          ADD_FAILURE() << "left up: " << (dialog->contentText ? dialog->contentText->text : "");
  }
  TutorialDriver again(test::SourceTablesOrEmpty());
  ASSERT_TRUE(again.Play("economy")) << again.error();
  EXPECT_TRUE(again.rewardPaid());
  EXPECT_TRUE(Profile().CompletedTutorial("economy"));
}

// A tutorial's record, played again under its script, reaches the script's end in the same state;
// a record cut short, or played under another tutorial's script, does not.
TEST(TutorialPlayTest, ARecordedTutorialReplaysUnderItsScriptToItsEnd) {
  for (const char* id : {"basicsMerged", "war", "economy"}) {
    SCOPED_TRACE(id);
    SaveFolder save;
    ReplayLog::LogForSerializing record;
    std::string summary;
    {
      TutorialDriver driver(test::SourceTablesOrEmpty());
      ASSERT_TRUE(driver.Play(id, 0, 4242)) << driver.error();
      record = driver.Record();
      summary = MatchSummary::Of(driver.tutorialMatch().match().engine(), std::nullopt).ToJson();
    }
    ASSERT_FALSE(record.tutorialTaps.empty());
    {
      TutorialDriver replay(test::SourceTablesOrEmpty());
      ASSERT_TRUE(replay.Replay(id, record.ToJson())) << replay.error();
      EXPECT_EQ(MatchSummary::Of(replay.tutorialMatch().match().engine(), std::nullopt).ToJson(), summary);
      EXPECT_EQ(replay.Record().ToJson(), record.ToJson());
    }
    ReplayLog::LogForSerializing cut = record;
    cut.log.resize(cut.log.size() - 2);
    for (auto* counts : {&cut.tutorialSteps, &cut.tutorialTaps})
      for (int32_t& count : *counts) count = std::min(count, static_cast<int32_t>(cut.log.size()));
    TutorialDriver shorter(test::SourceTablesOrEmpty());
    EXPECT_FALSE(shorter.Replay(id, cut.ToJson()));
    TutorialDriver other(test::SourceTablesOrEmpty());
    EXPECT_FALSE(other.Replay(std::string(id) == "war" ? "economy" : "war", record.ToJson()));
  }
}
