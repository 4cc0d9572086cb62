// Each campaign level's start screen in the window, drawn offscreen: the level's start districts,
// gold and points on screen at its first drafting turn. The pictures go to $KORVATH_SCREENSHOTS
// (as campaign_LEVEL.png) when that is set.
#include <SDL_image.h>

#include <filesystem>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/WindowMatch.h"
#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/Text.h"
#include "scripted/CampaignLevel.h"
#include "scripted/CampaignManager.h"
#include "tests/SourceTables.h"

using namespace korvath;
using namespace korvath::test;

namespace {

constexpr double kFrame = 1.0 / 30;

// Matches by address: the graphic counts as drawn when the list holds an item for it, even if
// something else covers it.
bool Drawn(const CanvasDrawList& drawn, const Graphic* graphic) {
  for (const DrawItem& item : drawn.items())
    if (item.graphic == graphic) return true;
  return false;
}

// The number a stat widget shows on screen.
std::string Shown(const CanvasDrawList& drawn, const Ref<Stat>& stat) {
  // A missing widget or counter gives the same placeholder as an undrawn number. It equals no
  // number, so the comparison fails with a readable message and not a crash.
  const Text* number = stat && stat->counter ? stat->counter->counterText.Get() : nullptr;
  return number && Drawn(drawn, number) ? number->text : "(not drawn)";
}

TEST(CampaignScreenshotTest, EachLevelsStartScreenShowsItsStartState) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  for (const std::string& levelID : CampaignManager::AllLevelIDs()) {
    SCOPED_TRACE(levelID);
    DesktopOptions options;
    options.sound = false;
    // Each level gets a host and a match of its own, so nothing carries over from the level
    // before.
    std::unique_ptr<DesktopHost> host = MakeHost(options);
    ASSERT_TRUE(host);
    auto match = std::make_unique<WindowMatch>(*host, *tables, LocalMatchKind::VsComputer, 3,
                                               SeatKinds{SeatKind::Random, SeatKind::Random}, nullptr, levelID);
    GameEngine& engine = match->match().engine();
    ASSERT_NE(engine.campaignLevel, nullptr);
    const CampaignLevel& level = *CampaignManager::instance->GetCampaignLevelByID(levelID);
    // The first drafting turn, every card of the human's pool at rest in its slot.
    auto atRest = [&] {
      // The state is checked first, so the draw pool is read only once drafting has begun.
      if (engine.state != StateEnum::STATE_PLACING || engine.inputBlocked()) return false;
      std::vector<Card*> cards = engine.netPlayer0()->currentDrawPool->GetCards();
      // Waits for the full hand of four. A partly dealt one could otherwise pass, since the loop
      // below judges only the cards already there.
      if (cards.size() != 4) return false;
      // At rest means within half a unit of the parent slot and back at normal scale, so no
      // picture is taken in mid-flight.
      for (Card* card : cards)
        if ((card->gameObject().position() - card->gameObject().parent()->position()).Length() > 0.5f ||
            card->gameObject().localScale != Vec2{1, 1})
          return false;
      return true;
    };
    // The limit of 3000 frames at a thirtieth of a second allows 100 seconds of game time. The
    // loop also ends when that runs out, so the state is asserted again afterwards.
    int frame = 0;
    while (!atRest() && frame++ < 3000) host->RunFrame(kFrame);
    ASSERT_TRUE(atRest());
    Player& human = *engine.netPlayer0();
    Player& computer = *engine.netPlayer1();
    SurfacePtr shot = host->Capture();
    ASSERT_TRUE(shot);
    // The picture is for people to look at and is compared with nothing. The checks below use the
    // draw list.
    if (const char* dir = std::getenv("KORVATH_SCREENSHOTS"))
      IMG_SavePNG(shot.get(), (std::filesystem::path(dir) / ("campaign_" + levelID + ".png")).string().c_str());
    CanvasDrawList drawn;
    // No frame runs between the capture and this list, so both describe the same moment.
    drawn.Build(host->runtime());

    for (auto [player, cards] : {std::pair{&human, &level.humanStartDistrictCards},
                                 std::pair{&computer, &level.aiStartDistrictCards}}) {
      std::vector<Card*> district = player->district->GetCards();
      // A level may leave a start district out, which means no cards. The assertion also protects
      // the loop: with no list the district is empty, and the missing list is never read.
      ASSERT_EQ(district.size(), *cards ? (*cards)->size() : 0u);
      for (size_t i = 0; i < district.size(); ++i) {
        // Order counts: the cards must lie in the district as the level lists them.
        EXPECT_EQ(district[i]->cardID, (**cards)[i]);
        EXPECT_TRUE(Drawn(drawn, district[i]->cardImage.Get())) << district[i]->cardID;
        EXPECT_TRUE(Drawn(drawn, district[i]->titleText.Get())) << district[i]->cardID;
      }
    }
    // A level without its own start gold falls back to the engine's initial gold, and one without
    // start points falls back to 0.
    EXPECT_EQ(Shown(drawn, human.gold), std::to_string(level.humanStartGold.value_or(engine.initialGold)));
    EXPECT_EQ(Shown(drawn, computer.gold), std::to_string(level.aiStartGold.value_or(engine.initialGold)));
    EXPECT_EQ(Shown(drawn, computer.vp), std::to_string(level.aiStartVP.value_or(0)));
    // The match was built on the host, so it goes first. The engine and player references above
    // are dead from here on.
    match.reset();
    host.reset();
  }
}

}  // namespace
