/*
 * Covers cards that fly between parents, cards that return to their pool, and clicks on cards. A
 * move lifts the card onto the canvas, queues its flight in the action tree and hands the card to
 * the target, or back to the pool, when those actions finish. Tests therefore look at the card
 * right after the call, settle the scene and look again. The click tests build on the same scene
 * and follow a click from HandleClick to the side's swipes, the replay log, the held network data
 * and the click sound.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/DialogTemplates.h"
#include "presentation/PresentationSeams.h"
#include "tests/cards/BoardScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

class CardMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.LoadCards({CardRow("mob", "Infantry", "Early", 0, {{GameData::goldCostIndex, "1"}, {GameData::durabilityIndex, "2"}}),
                     CardRow("wall", "Fortified", "Late", 1, {{GameData::resource1Index, "Stone"}})});
    // The audio device counts starts by this name, so it must match the string the tests ask for.
    scene.audio->clipDeal = std::make_shared<AudioClip>(AudioClip{"deal", 0.1f});
  }

  // Allows 0.01 per axis, as a flight ends on computed floats.
  static bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

  BoardScene scene;
};

TEST_F(CardMovementTest, MovesCompleteThroughTheActionTree) {
  struct Case {
    bool landing;
    bool destroyAfterMove;
    bool toOffscreen;
    std::optional<Vec2> position;
  };
  // In order: a plain move, a landing at an explicit point, a move offscreen, and a landing that
  // ends in the pool.
  const Case cases[] = {
      {false, false, false, std::nullopt},
      {true, false, false, Vec2{30, -40}},
      {false, false, true, std::nullopt},
      {true, true, false, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Card* card = scene.DealToPool("mob", Direction::UP);
    SceneObject* target = c.toOffscreen ? scene.top->offscreenCards.Get() : &scene.bottom->district->gameObject();
    // Worked out before the move. An explicit position is checked against position(), the same
    // measure as the target's own.
    Vec2 destination = c.position ? *c.position : target->position();
    // Counted after the deal, which may itself take a card from the pool.
    int parked = scene.pools->pools.at(PoolType::CARD).inPool();
    scene.Settle();  // the pops of the deal
    card->MoveToNewParent(nullptr, target, c.position, c.destroyAfterMove, c.landing, nullptr, nullptr, 0);
    EXPECT_EQ(card->gameObject().parent(), &scene.canvas->gameObject()) << i;  // flying above the rest
    EXPECT_TRUE(card->currentCostStats.empty()) << i;  // a pool card leaves its costs behind
    // With no invoker the move must hang in the tree as a single root action. The Settle above
    // keeps leftovers of the deal out of this count.
    ASSERT_EQ(scene.animations->rootPendingActions().size(), 1u) << i;
    scene.host.RunFrame();
    EXPECT_EQ(card->gameObject().parent(), &scene.canvas->gameObject()) << i;
    scene.Settle();
    EXPECT_TRUE(scene.animations->rootPendingActions().empty()) << i;
    // The move has already released this card, so the checks on its target do not apply, and
    // skipping the rest also avoids a second Release.
    if (c.destroyAfterMove) {
      EXPECT_EQ(scene.pools->pools.at(PoolType::CARD).inPool(), parked + 1) << i;
      EXPECT_FALSE(card->gameObject().activeSelf()) << i;
      continue;
    }
    EXPECT_EQ(card->gameObject().parent(), target) << i;
    EXPECT_TRUE(Near(card->gameObject().position(), destination)) << i;
    EXPECT_EQ(card->gameObject().localScale, (Vec2{1, 1})) << i;
    // A card sent offscreen ends inactive, the others stay visible.
    EXPECT_EQ(card->gameObject().activeSelf(), !c.toOffscreen) << i;
    card->Release();
  }
}

// With a delay of 0.5, the first look at 0.2 seconds falls inside it and the second at 0.6 after
// it. The landing is already moving at 0.2, yet its clip has not started, so the delay still holds
// back the sound.
TEST_F(CardMovementTest, StartDelayHoldsAPlainMoveButNotALanding) {
  Card* plain = scene.DealToPool("mob", Direction::UP);
  Card* landing = scene.DealToPool("mob", Direction::DOWN);
  Vec2 plainStart = plain->gameObject().position();
  Vec2 landingStart = landing->gameObject().position();
  SceneObject* district = &scene.bottom->district->gameObject();
  plain->MoveToNewParent(nullptr, district, std::nullopt, false, false, nullptr, scene.audio->clipDeal, 0.5f);
  landing->MoveToNewParent(nullptr, district, std::nullopt, false, true, nullptr, scene.audio->clipDeal, 0.5f);
  scene.host.RunSeconds(0.2);
  EXPECT_TRUE(Near(plain->gameObject().position(), plainStart));
  EXPECT_FALSE(Near(landing->gameObject().position(), landingStart));
  EXPECT_EQ(scene.audioDevice.Starts("deal"), 0);
  scene.host.RunSeconds(0.4);
  EXPECT_EQ(scene.audioDevice.Starts("deal"), 2);
  scene.Settle();
  EXPECT_EQ(plain->gameObject().parent(), district);
  EXPECT_EQ(landing->gameObject().parent(), district);
}

// With no canvas above the card there is no layer to fly on, so parent and position are right as
// soon as the call returns, even for a landing. A move that destroys the card likewise parks it
// before returning.
TEST_F(CardMovementTest, CardWithoutACanvasArrivesAtOnce) {
  SceneObject* offCanvas = scene.rt.CreateObject("OffCanvas");
  SceneObject* target = offCanvas->CreateChild("Target");
  target->SetLocalPosition({15, 25});
  Card* card = scene.data->CreateCard("mob");
  card->gameObject().SetParent(offCanvas, false);
  card->MoveToNewParent(nullptr, target, std::nullopt, false, true, nullptr, nullptr, 0);
  EXPECT_EQ(card->gameObject().parent(), target);
  EXPECT_TRUE(Near(card->gameObject().position(), target->position()));

  int parked = scene.pools->pools.at(PoolType::CARD).inPool();
  card->MoveToNewParent(nullptr, offCanvas, std::nullopt, true, false, nullptr, nullptr, 0);
  EXPECT_EQ(scene.pools->pools.at(PoolType::CARD).inPool(), parked + 1);
  scene.Settle();
  EXPECT_TRUE(scene.animations->rootPendingActions().empty());
}

// Dirties a card's state, widgets and effects, releases it, and takes it out again under another
// id. Whatever a release forgets would turn up on an unrelated card, so a new per-match field on
// Card belongs in both halves of this test.
TEST_F(CardMovementTest, PooledCardComesBackWithoutItsPreviousLife) {
  Card* card = scene.DealToPool("wall", Direction::RIGHT);
  CardEffects* effects = card->GetComponent<CardEffects>();
  card->SetPlayer(scene.top);
  card->originalOwner = scene.bottom;
  card->damage = 4;
  card->pendingDamage = card->pendingDamageInstances = 2;
  card->attackChanges.push_back({StatChangeType::ADD, true, 3, {}, "x"});
  card->cultureChanges.push_back({StatChangeType::SET, false, 1, {}, "x"});
  card->durabilityChanges.push_back({StatChangeType::ADD, false, 2, {}, "x"});
  card->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
  card->blockedStat = Stat::AddStat(&card->gameObject(), std::nullopt, "BLOCK", std::nullopt, "", StatSize::SIZE_FLYING);
  // Has to come before the flags below: a free or undraftable card draws no cost icons, and the
  // assertion after this would fail.
  card->RefreshUI(nullptr);
  ASSERT_FALSE(card->currentCostStats.empty());
  card->abilitiesBlockedForRound = card->discardedPreResolution = card->undraftable = card->free = true;
  card->hideCost = card->unbreakable = card->drawnAsPinnedCard = card->costDiscounted = card->noClick = true;
  card->turnBought = 3;
  card->roundsPlaced = {1, 2};
  card->specialTextOverride = "old text";
  card->SetAbilityDisabled(true);
  effects->StartGlow(false);
  effects->StartSelectedGlow();
  effects->SetCardBackImageActive(true, "back", std::nullopt);
  effects->StartFloating(10);
  // A move in flight when the card goes back must not land it later.
  card->MoveToNewParent(nullptr, &scene.top->district->gameObject(), std::nullopt, false, true, nullptr, nullptr, 0);
  ASSERT_TRUE(card->GetComponent<Canvas>());  // on the card layer
  card->Release();
  // Gives actions left over from the flight the chance to run while the card is parked, where they
  // would show if the release had not cut them off.
  scene.Settle();

  Card* again = scene.data->CreateCard("mob");
  // Asserted, because `effects` and the checks below speak of this very object.
  ASSERT_EQ(again, card);  // the same object, taken from the pool
  EXPECT_EQ(again->gameObject().parent(), &scene.rt.root());
  EXPECT_EQ(again->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(again->originalOwner.Get(), nullptr);
  EXPECT_EQ(again->damage + again->pendingDamage + again->pendingDamageInstances, 0);
  EXPECT_TRUE(again->attackChanges.empty() && again->cultureChanges.empty() && again->durabilityChanges.empty());
  EXPECT_FALSE(again->shieldedStat);
  EXPECT_FALSE(again->blockedStat);
  EXPECT_TRUE(again->bonusStatsGrid->GetComponentsInChildren<Stat>(true).empty());
  EXPECT_FALSE(again->abilitiesBlockedForRound || again->discardedPreResolution || again->undraftable || again->free);
  EXPECT_FALSE(again->hideCost || again->unbreakable || again->drawnAsPinnedCard || again->costDiscounted);
  EXPECT_FALSE(again->noClick || again->placed());
  EXPECT_EQ(again->turnBought, -1);
  EXPECT_TRUE(again->roundsPlaced.empty());
  EXPECT_TRUE(again->specialTextOverride.empty());
  EXPECT_TRUE(again->currentCostStats.empty());
  EXPECT_FALSE(again->currentCostsGrid);
  EXPECT_FALSE(effects->_glow);
  EXPECT_FALSE(effects->_selectedGlow);
  EXPECT_FALSE(effects->IsCardBackImageActive());
  EXPECT_FALSE(again->GetComponent<Canvas>());      // default layer
  EXPECT_FALSE(again->GetComponent<AlphaGroup>());  // no float fade
  EXPECT_FALSE(again->specialText->GetComponent<AlphaGroup>());
  EXPECT_EQ(again->specialText->text, "uninited");
  // Both widgets start with their pop held back, so the new values do not pop as if they were a
  // change from the old card. The first refresh lifts this for the cost widget.
  EXPECT_TRUE(again->costStat->noPop && again->durStat->noPop);
  EXPECT_EQ(again->cardID, "mob");

  // Its first redraw in a district shows the new card alone.
  again->gameObject().SetParent(&scene.top->district->gameObject(), false);
  again->RefreshUI(nullptr);
  EXPECT_FALSE(again->costStat->noPop);
  EXPECT_FALSE(again->notAllowedImage->gameObject().activeSelf());
  // This is the armor in mob's row, so the value comes from the new id.
  EXPECT_EQ(again->durStat->amount(), 2);
}

// Adds the drafting state to the movement fixture, since a pool click sends nothing at war. Tests
// about the war switch the state themselves.
class CardClickTest : public CardMovementTest {
 protected:
  void SetUp() override {
    CardMovementTest::SetUp();
    scene.engine->state = StateEnum::STATE_PLACING;
  }
  // The inputs that reached the top side, and the click sounds played.
  std::vector<Direction>& swipes() { return scene.top->swipes; }
  int clicks() const { return scene.audioDevice.Starts("click"); }
};

TEST_F(CardClickTest, PoolCardWhileDraftingSendsASwipeWithItsSlot) {
  for (Direction direction : {Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::LEFT}) {
    // A click made while input is suspended is held instead of sent, so the flag is cleared before
    // each pass.
    scene.engine->_inputSuspended = false;
    Card* card = scene.DealToPool("mob", direction);
    card->HandleClick();
    ASSERT_FALSE(swipes().empty());
    EXPECT_EQ(swipes().back(), direction);
    const ReplayLog::LogEntry& entry = scene.engine->replayLog.log.back();
    // Compared with freshly built call data, so the log must carry the slot in the same encoding
    // as the network calls.
    EXPECT_EQ(entry.d, NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, direction, 0));
    EXPECT_EQ(entry.pnid, 0);
  }
  EXPECT_EQ(clicks(), 4);
}

// Five clicks go by before the first check, each barred by a condition of its own. Conditions are
// undone before the next click, so that a leftover cannot be what stops it.
TEST_F(CardClickTest, ClicksThatMayNotPickSendNothing) {
  Card* card = scene.DealToPool("mob", Direction::UP);
  card->noClick = true;
  card->HandleClick();
  card->noClick = false;

  scene.top->pendingCardSelection = Direction::UP;  // the choice is made
  scene.top->selectionReady = true;
  card->HandleClick();
  scene.top->ResetSelection();

  scene.pool->currentPlayer = scene.bottom;  // the opponent drafts from this pool
  card->HandleClick();
  scene.pool->currentPlayer = scene.top;

  scene.engine->state = StateEnum::STATE_COMBAT;  // a pool card at war
  card->HandleClick();

  Card* built = scene.DealToPool("mob", Direction::DOWN);
  // Placed and given its player by hand, in place of a purchase, so that the card belongs to a
  // side and stands in its district.
  scene.top->district->PlaceCard(nullptr, built, true);
  scene.Settle();
  built->SetPlayer(scene.top);  // bought
  scene.engine->state = StateEnum::STATE_PLACING;  // a district card outside the war
  built->HandleClick();
  EXPECT_TRUE(swipes().empty());
  EXPECT_TRUE(scene.engine->replayLog.log.empty());
  EXPECT_EQ(clicks(), 0);

  // At war a district card names its combat slot while damage is left to place.
  scene.engine->state = StateEnum::STATE_COMBAT;
  built->HandleClick();
  EXPECT_TRUE(swipes().empty());  // no damage to place
  scene.top->damageValues = {3};
  built->HandleClick();
  // UP is the card's combat slot; the pool slot it was dealt to was DOWN, so the direction must
  // come from the district.
  EXPECT_EQ(swipes(), std::vector<Direction>{Direction::UP});
}

// A click while input is suspended is not lost: its call data waits in _pendingSendData, while
// neither the sound nor the swipe happens yet.
TEST_F(CardClickTest, BlockedClickIsHeldWithoutTheClickSound) {
  Card* card = scene.DealToPool("mob", Direction::LEFT);
  scene.engine->_inputSuspended = true;
  card->HandleClick();
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(swipes().empty());
  ASSERT_TRUE(scene.network->_pendingSendData);
  EXPECT_EQ(*scene.network->_pendingSendData,
            NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, Direction::LEFT, 0));
}

}  // namespace

