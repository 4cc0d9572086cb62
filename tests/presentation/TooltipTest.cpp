/*
 * Tests when tooltip boxes appear, when they go, and where they are placed. A shower is an object
 * with a tip text; the manager shows that text after a delay while a press is held, and splits it
 * into boxes at commas. One test goes through real pointer events, and the others call the manager
 * or the skill text directly with Space held down. Times are chosen a little below or above the
 * delay, which the first test places between 0.25 and 0.35 seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presentation/CardSkillText.h"
#include "presentation/StaticTooltipShower.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

class TooltipTest : public ::testing::Test {
 protected:
  PresentationScene scene;
  // Bound to the scene's manager, so it must stay declared after the scene.
  TooltipManager& tips = *scene.tooltips;

  // Makes a shower on the menu canvas, or inside parent when one is given. In that case the
  // position counts from the parent's own.
  StaticTooltipShower* Shower(const std::string& tipsString, Vec2 at, Vec2 size = {80, 80},
                              SceneObject* parent = nullptr) {
    SceneObject* object = (parent ? parent : scene.menuCanvas)->CreateChild("Shower");
    object->SetSize(size);
    object->SetLocalPosition(at);
    object->AddComponent<Image>();
    auto* shower = object->AddComponent<StaticTooltipShower>();
    shower->tipsString = tipsString;
    return shower;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> contents;
    // Boxes are held by references that go empty when their object is destroyed, so an emptied one
    // is skipped and does not count as showing.
    for (const Ref<Tooltip>& box : tips._tooltips)
      if (box) contents.push_back(box->content);
    return contents;
  }
  // Tests that call Show themselves press no pointer, so they keep Space down for as long as tips
  // should be able to appear. Each Hold is matched by a Let at the end.
  void Hold() { scene.events->KeyDown(Key::Space); }
  void Let() { scene.events->KeyUp(Key::Space); }
  // The list's top edge and centre, in the menu canvas's space.
  Vec2 ListTop() const { return tips.mainMenuTooltipList->localPosition(); }
};

TEST_F(TooltipTest, HoldingForTheDelayShowsTheTipsAndATapShowsNothing) {
  StaticTooltipShower* shower = Shower("Gold", {0, 0});
  scene.host.RunFrame();
  // Pointer events take screen positions, so the shower's world position is converted first.
  Vec2 screen = Canvas::WorldToScreen(scene.rt, shower->gameObject().position());

  scene.events->PointerDown(0, screen);  // a touch enters on press
  scene.host.RunSeconds(0.2);
  scene.events->PointerUp(0, screen);
  // Waits well past the delay after the release, to prove that the pending show was dropped and
  // not just late.
  scene.host.RunSeconds(0.5);
  EXPECT_FALSE(tips.IsShowing());
  EXPECT_TRUE(Boxes().empty());

  scene.events->PointerDown(0, screen);
  scene.host.RunSeconds(0.25);
  EXPECT_FALSE(tips.IsShowing());
  scene.host.RunSeconds(0.1);
  EXPECT_TRUE(tips.IsShowing());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Gold"});
  EXPECT_EQ(tips.currentTooltipShower(), shower);

  scene.events->PointerUp(0, screen);  // the touch leaves on release
  scene.host.RunFrame();
  EXPECT_FALSE(tips.IsShowing());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TooltipTest, AnElementInsideShowsAtOnceAndAFreshOneWaits) {
  StaticTooltipShower* card = Shower("Card text", {0, 0}, {100, 140});
  // A child of the card, which is what lets its tips follow the card's without a new delay.
  StaticTooltipShower* icon = Shower("Icon", {0, 0}, {20, 20}, &card->gameObject());
  Hold();
  tips.Show(card, card->tipsString, &card->gameObject(), ColorEnum::LightBlue);
  scene.host.RunSeconds(0.4);
  ASSERT_EQ(Boxes(), std::vector<std::string>{"Card text"});

  tips.Show(icon, icon->tipsString, &icon->gameObject(), ColorEnum::LightBlue);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Card text"});  // until the new show runs
  // A single frame is enough while the parent's tips are up. After both are cleared, the card has
  // to wait out the full delay again further down.
  scene.host.RunFrame();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Icon"});

  tips.Clear(card, true);  // not the current shower: its boxes stay
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Icon"});
  tips.Clear(icon, true);
  EXPECT_FALSE(tips.IsShowing());

  tips.Show(card, card->tipsString, &card->gameObject(), ColorEnum::LightBlue);
  scene.host.RunFrame();
  EXPECT_TRUE(Boxes().empty());
  scene.host.RunSeconds(0.35);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Card text"});
  tips.ClearAll();
  EXPECT_TRUE(Boxes().empty());
  Let();
}

TEST_F(TooltipTest, BoxesOfAShowerThatWentAreStillCleared) {
  Hold();
  // Checks two ways to get rid of boxes whose shower was destroyed: clearing everything, and
  // showing another shower.
  for (bool byClearAll : {true, false}) {
    StaticTooltipShower* gone = Shower("Gone", {0, 0});
    tips.Show(gone, gone->tipsString, &gone->gameObject(), ColorEnum::LightBlue);
    scene.host.RunSeconds(0.4);
    ASSERT_EQ(Boxes().size(), 1u);
    scene.rt.Destroy(&gone->gameObject());
    if (byClearAll) {
      tips.ClearAll();
    } else {  // the next shower's boxes replace them
      StaticTooltipShower* next = Shower("Next", {0, 0});
      tips.Show(next, next->tipsString, &next->gameObject(), ColorEnum::LightBlue);
      // One frame suffices here as well, although the new shower is not inside the old one: boxes
      // are still up, so there is no fresh delay.
      scene.host.RunFrame();
    }
    EXPECT_EQ(Boxes(), byClearAll ? std::vector<std::string>{} : std::vector<std::string>{"Next"});
    // Leaves no boxes behind, so the second round starts with the delay like the first.
    tips.ClearAll();
  }
  Let();
}

TEST_F(TooltipTest, CommasSplitTheTipsIntoBoxes) {
  Card* card = scene.MakeCard(scene.menuCanvas, {});
  card->longSpecial = "Gain .g2.";
  SceneObject* textObject = card->gameObject().CreateChild("Special");
  auto* skill = textObject->AddComponent<CardSkillText>();
  EXPECT_EQ(skill->TooltipText(), "Gain .g2.");
  // The flag takes precedence over the card's own text. Its replacement contains one comma and so
  // becomes a title box and an explanation box.
  card->discardedPreResolution = true;
  EXPECT_EQ(skill->TooltipText(), "Disabled,Disabled cards do nothing for the rest of the round");

  Hold();
  skill->OnPointerEnter(PointerEventData{});
  scene.host.RunSeconds(0.4);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Disabled", "Disabled cards do nothing for the rest of the round"}));
  // Leaving clears the boxes within the call, without a frame in between.
  skill->OnPointerExit(PointerEventData{});
  EXPECT_TRUE(Boxes().empty());
  Let();
}

TEST_F(TooltipTest, BoxesGoBesideTheTargetAndStayOnScreen) {
  struct Case {
    const char* name;
    Vec2 at;
    bool leftSide;
    int moved;  // -1 lowered, 0 level with the target's top, 1 raised
  };
  // The canvas runs from -640 to 640 and from -360 to 360 around its centre. At x 560 the target
  // ends at 600, leaving no room on its right. At y 340 its top is at 380, above the screen; at y
  // -340 a list starting level with the top at -300 would end at -425, below it.
  const Case cases[] = {
      {"middle of the screen", {0, 0}, false, 0},
      {"near the right edge", {560, 0}, true, 0},
      {"near the top", {0, 340}, false, -1},
      {"near the bottom", {0, -340}, false, 1},
  };
  Hold();
  for (const Case& c : cases) {
    const Vec2 size{80, 80};
    StaticTooltipShower* shower = Shower("One,Two", c.at, size);
    tips.Show(shower, shower->tipsString, &shower->gameObject(), ColorEnum::LightBlue);
    scene.host.RunSeconds(0.4);
    ASSERT_EQ(Boxes().size(), 2u) << c.name;
    Vec2 listSize = tips.mainMenuTooltipList->size();
    // Two boxes of 60 with the list's spacing of 5 between them make 125.
    EXPECT_EQ(listSize.y, 2 * 60 + 5) << c.name;
    Vec2 top = ListTop();
    // The list is placed by its centre, so half of both widths and a gap of 20 lie between the
    // centres. With a list 200 wide, the first case gives 0 + 40 + 100 + 20 = 160 and the second
    // 560 - 40 - 100 - 20 = 400.
    float expectedX = c.leftSide ? c.at.x - size.x / 2 - listSize.x / 2 - 20 : c.at.x + size.x / 2 + listSize.x / 2 + 20;
    EXPECT_FLOAT_EQ(top.x, expectedX) << c.name;
    // Adding half the screen height turns the centred coordinate into one that runs from 0 at the
    // bottom to 720 at the top.
    float screenTop = top.y + 360, screenBottom = screenTop - listSize.y;
    EXPECT_LE(screenTop, 720) << c.name;
    EXPECT_GE(screenBottom, 0) << c.name;
    float targetTop = c.at.y + size.y / 2;
    // One step down from 380 gives 355, just inside the upper edge. Three steps up from -300 give
    // -225, and the list then ends at -350.
    float steps = (targetTop - top.y) / 25;
    EXPECT_FLOAT_EQ(steps, std::round(steps)) << c.name;  // moved in steps of 25
    // The difference of the two comparisons is 1, 0 or -1, which matches the coding of moved.
    EXPECT_EQ((top.y > targetTop) - (top.y < targetTop), c.moved) << c.name;
    // Without this the next case would replace visible boxes instead of starting from an empty
    // screen.
    tips.ClearAll();
  }
  Let();
}

}  // namespace
