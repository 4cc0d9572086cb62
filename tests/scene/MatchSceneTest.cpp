#include <gtest/gtest.h>

#include <algorithm>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

class MatchSceneTest : public MatchSceneFixture {};

// The world rect of an object: lower-left and upper-right corners.
Rect WorldRect(const SceneObject& object) {
  Vec2 corners[4];
  object.GetWorldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(MatchSceneTest, EachSideFitsItsHalfOfTheScreenWithoutOverlaps) {
  const float w = Canvas::kReferenceWidth, h = Canvas::kReferenceHeight;
  const Rect halves[2] = {{-w / 2, 0, w, h / 2}, {-w / 2, -h / 2, w, h / 2}};  // the local side on top
  for (int location = 0; location < 2; ++location) {
    SCOPED_TRACE(location);
    Player* player = engine->GetPlayerByLocation(location);
    ASSERT_TRUE(player);
    DrawPool& pool = *player->originalDrawPool;
    EXPECT_EQ(pool.originalPlayer.Get(), player);
    std::vector<Rect> areas = {WorldRect(*player->playerSummary), WorldRect(player->rivalFaceBGImage->gameObject()),
                               WorldRect(player->resourcePool->gameObject())};
    // The district's eight cells, laid out by the district itself.
    District& district = *player->district;
    for (int slot = 0; slot < 8; ++slot) {
      Vec2 centre = district.gameObject().TransformPoint(district.GetPosForSlot(slot));
      areas.push_back({centre.x - district.cellSize.x / 2, centre.y - district.cellSize.y / 2, district.cellSize.x,
                       district.cellSize.y});
    }
    for (Direction slot : {Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::LEFT}) {
      areas.push_back(WorldRect(*pool.GetSlot(slot)));
      areas.push_back(WorldRect(*pool.GetCostsGrid(slot)));
    }
    for (size_t i = 0; i < areas.size(); ++i) {
      EXPECT_TRUE(Inside(areas[i], halves[location])) << "area " << i;
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(areas[i], areas[j])) << "areas " << j << " and " << i;
    }
    // City cards wait out of view: above the screen for the top side, below it for the other.
    float offscreenY = player->offscreenCards->position().y;
    EXPECT_GT(location == 0 ? offscreenY : -offscreenY, h / 2 + 70);
    EXPECT_FALSE(player->playerNameText->richText);  // names from other players show as typed
  }
}

TEST_F(MatchSceneTest, AnOfflineMatchStartsThroughTheInputRoadAndRunsCleanly) {
  menu->user.SetRivalID("ziana");
  menu->secondSeatRivalID = "nairi";  // the computer's rival, as the shell names it
  StartOfflineMatch();
  // The set-up seats the profile on top and the named rival below, by its name.
  EXPECT_EQ(top()->playerName(), "Alice");
  EXPECT_EQ(top()->rivalID, "ziana");
  EXPECT_EQ(bottom()->playerName(), "Nairi");
  EXPECT_EQ(bottom()->rivalID, "nairi");

  ASSERT_GE(engine->replayLog.Count(), 2);
  EXPECT_EQ(engine->replayLog.log[0].d.t, RemoteCallType::TYPE_SEED);
  EXPECT_EQ(engine->replayLog.log[1].d.t, RemoteCallType::TYPE_START_GAME);
  EXPECT_EQ(engine->gameID, NetworkPlayer::localGameIDPrefix.get() + "_Alice_Nairi");
  for (Player* player : {top(), bottom()}) {
    EXPECT_EQ(player->gold->amount(), engine->initialGold);
    EXPECT_EQ(player->vp->amount(), 0);
    EXPECT_EQ(player->resourcePool->GetIncome(), engine->goldIncome);
    EXPECT_EQ(player->playerNameText->text, player->playerName());
  }

  // The first round deals both pools, each with a Generator, and waits for the picks.
  host.RunSeconds(20);
  EXPECT_EQ(engine->state, StateEnum::STATE_PLACING);
  for (Player* player : {top(), bottom()}) {
    std::vector<Card*> cards = player->currentDrawPool->GetCards();
    EXPECT_EQ(cards.size(), 4u);
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [](Card* c) { return c->type == Card::TYPE_GENERATOR; }));
  }

  // Inputs from both seats travel the road and are applied: a tap, then a pick each.
  int before = engine->replayLog.Count();
  auto send = [](Player* player, Direction direction) {
    player->GetNetworkPlayer()->SendData(
        NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, direction, 0), true);
  };
  send(top(), Direction::TAP);
  host.RunSeconds(2);
  EXPECT_EQ(engine->replayLog.Count(), before + 1);
  send(top(), Direction::UP);
  host.RunSeconds(2);
  send(bottom(), Direction::LEFT);
  host.RunSeconds(30);

  EXPECT_TRUE(LinesWith("<color=red>").empty()) << LinesWith("<color=red>").front();
  EXPECT_TRUE(LinesWith("abandoned").empty()) << LinesWith("abandoned").front();
  EXPECT_TRUE(LinesWith("exception").empty()) << LinesWith("exception").front();
}

TEST_F(MatchSceneTest, TheSpeedButtonsFastModeIsRememberedForTheNextMatch) {
  StartOfflineMatch();
  engine->ToggleSpeed();
  EXPECT_EQ(AnimationManager::speedMultiplier, 0.5f);
  EXPECT_TRUE(menu->user.HasFlag("FastMode"));
  engine->SetSpeed(0.75f, true);  // neither speed of the button: nothing stored
  EXPECT_TRUE(menu->user.HasFlag("FastMode"));
  engine->SetSpeed(1, false);  // a match start's own setting stores nothing either
  EXPECT_TRUE(menu->user.HasFlag("FastMode"));

  // The next match starts fast.
  engine->Restart();
  engine->StartGame();
  EXPECT_EQ(AnimationManager::speedMultiplier, 0.5f);
  engine->ToggleSpeed();
  EXPECT_FALSE(menu->user.HasFlag("FastMode"));
}

}  // namespace

namespace {

// The longest name of the table wraps onto two readable lines, and its box keeps clear of the
// frame's band along the card's top edge.
TEST_F(MatchSceneTest, ALongCardNameTakesTwoLinesClearOfTheFrame) {
  std::string longest;
  for (const std::string& id : data->allDraftableCardIDs) {
    Card* card = data->CreateCard(id);
    if (card->cardName.size() > longest.size()) longest = card->cardName;
    card->Release();
  }
  Card* card = nullptr;
  for (const std::string& id : data->allDraftableCardIDs)
    if (Card* made = data->CreateCard(id); made->cardName == longest) card = made;
    else made->Release();
  ASSERT_TRUE(card);
  card->gameObject().SetParent(scene.canvas->gameObject().CreateChild("Shown"), false);
  card->RefreshUI(nullptr);
  Text& title = *card->titleText;
  EXPECT_EQ(title.text, longest);
  EXPECT_EQ(title.lineCount(), 2) << longest;
  EXPECT_GE(title.resolvedFontSize(), 10);
  float boxTop = title.gameObject().localPosition().y + title.gameObject().size().y / 2;
  EXPECT_LE(boxTop, card->gameObject().size().y / 2 - 5) << "the frame's band";
}

}  // namespace
