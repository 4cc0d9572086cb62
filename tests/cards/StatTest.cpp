/*
 * Drives stat widgets in a test scene: changes to the amount, the pop and burst that go with them,
 * shown text, sizes, tooltips, clicks and reuse after release. Most widgets are made by the
 * fixture's Make under a common canvas. Checks made straight after a call cover its immediate
 * effect, while tests of animations, start-up and key state run frames by hand first. A pop hangs
 * on the action passed as invoker, so that action's children tell whether one was started.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "presentation/CardSkillText.h"
#include "presentation/TooltipManager.h"
#include "tests/cards/CardsTestScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

class StatTest : public ::testing::Test {
 protected:
  CardsScene scene;
  // The initialiser calls MakeCanvas, which uses scene, and parent is then created under canvas.
  // The three members must keep this order.
  SceneObject* canvas = MakeCanvas();
  SceneObject* parent = canvas->CreateChild("Parent");

  SceneObject* MakeCanvas() {
    SceneObject* object = scene.rt.CreateObject("Canvas");
    object->AddComponent<Canvas>();
    return object;
  }

  // No value gives a widget without a number, and no text means no override. The widget may be one
  // that was released earlier, not a new object.
  Stat* Make(std::optional<int> value, const std::string& key = "GOLD", std::optional<std::string> text = std::nullopt,
             StatSize size = StatSize::SIZE_CARD_STAT) {
    return Stat::AddStat(parent, value, key, std::move(text), "defaultStatFrame", size);
  }
  // Reads the label itself, so a test notices when the shown text and the stored amount drift
  // apart.
  static std::string Shown(Stat* stat) { return stat->counter->counterText->text; }
  static int Bursts(Stat* stat) {
    int count = 0;
    // Children already marked destroyed are skipped, so only live bursts count.
    for (SceneObject* child : stat->gameObject().Children())
      if (child->name() == "Burst" && !child->destroyed()) ++count;
    return count;
  }
};

TEST_F(StatTest, AddAndSetPopAndBurstOnlyWhereTheyShould) {
  struct Case {
    const char* what;
    bool noPop, noAutoPop;
    bool set;  // Set instead of Add
    int start, value;
    bool pops, bursts;
  };
  // A change of zero does nothing visible, a drop pops, and a rise pops and bursts. noPop silences
  // both effects, while noAutoPop stops only the pop and leaves the burst. In each case the amount
  // must still change.
  const Case cases[] = {
      {"add 0", false, false, false, 5, 0, false, false},
      {"add negative", false, false, false, 5, -2, true, false},
      {"add positive", false, false, false, 5, 2, true, true},
      {"set same", false, false, true, 5, 5, false, false},
      {"set lower", false, false, true, 5, 3, true, false},
      {"set higher", false, false, true, 5, 8, true, true},
      {"noPop", true, false, false, 5, 2, false, false},
      {"noPop, noAutoPop", true, true, true, 5, 8, false, false},
      {"noAutoPop", false, true, false, 5, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stat* stat = Make(c.start);
    // Bursts finds the spawned child by this name.
    stat->burstTemplate = "Burst";
    stat->noPop = c.noPop;
    stat->noAutoPop = c.noAutoPop;
    // A new root for each case, so a child action found on it can only come from this call.
    PendingAction* invoker = AnimationManager::GetNewRootAction();
    c.set ? stat->Set(invoker, c.value) : stat->Add(invoker, c.value);
    // Add works from the start value, so 5 and -2 give 3, while Set replaces it.
    EXPECT_EQ(stat->amount(), c.set ? c.value : c.start + c.value);
    EXPECT_EQ(Shown(stat), std::to_string(stat->amount()));
    EXPECT_EQ(!invoker->childActions.empty(), c.pops);
    EXPECT_EQ(Bursts(stat), c.bursts ? 1 : 0);
  }
}

TEST_F(StatTest, ThePopScalesTheFrameAndBringsTheWidgetBackToItsLayer) {
  Stat* stat = Make(1);
  PendingAction* invoker = AnimationManager::GetNewRootAction();
  stat->Add(invoker, 1);
  // The widget gets its Canvas as soon as the pop is started, before any frame has run, and loses
  // it when the pop ends.
  EXPECT_NE(stat->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(stat->GetComponent<Canvas>()->sortingLayerName, "Stat");
  EXPECT_EQ(stat->gameObject().size(), (Vec2{40, 40}));  // a layer of its own keeps its size
  // Few enough frames to catch the pop halfway, with the frame image enlarged.
  scene.host.RunFrames(4);
  EXPECT_GT(stat->bgImage->gameObject().localScale.x, 1.0f);
  EXPECT_NE(stat->GetComponent<Canvas>(), nullptr);  // still popping
  // Long enough for the pop to finish. The scale must return to exactly 1, or repeated pops would
  // add up.
  scene.host.RunSeconds(1);
  EXPECT_EQ(stat->bgImage->gameObject().localScale, (Vec2{1, 1}));
  EXPECT_EQ(stat->GetComponent<Canvas>(), nullptr);
  EXPECT_TRUE(scene.animations->rootPendingActions().empty());

  // With this flag the widget pops in place, without a Canvas of its own. Pop also accepts a null
  // invoker.
  stat->noMoveLayerWhenPop = true;
  stat->Pop(nullptr);
  EXPECT_EQ(stat->GetComponent<Canvas>(), nullptr);
  scene.host.RunSeconds(1);
  EXPECT_EQ(Bursts(stat), 0);
}

TEST_F(StatTest, TheTextShowsTheValueTheOverrideOrNothing) {
  Stat* seven = Make(7);
  EXPECT_EQ(Shown(seven), "7");
  EXPECT_TRUE(seven->hasText);
  EXPECT_TRUE(seven->counter->counterText->enabled());
  Stat* question = Make(7, "GOLD", "?");
  EXPECT_EQ(Shown(question), "?");
  EXPECT_EQ(question->overrideText(), "?");
  Stat* empty = Make(4, "GOLD", "");  // an empty override shows the counter's own number
  empty->counter->Set(3);
  EXPECT_EQ(Shown(empty), "3");
  // Without a value the label is switched off, not just left blank.
  Stat* none = Make(std::nullopt);
  EXPECT_FALSE(none->hasText);
  EXPECT_FALSE(none->counter->counterText->enabled());
  // The title follows the number, and clearing the override rewrites the label: 7 and "/9" give
  // "7/9".
  seven->counter->title = "/9";
  seven->SetOverrideText("");
  EXPECT_EQ(Shown(seven), "7/9");
  EXPECT_EQ(seven->gameObject().parent(), parent);
}

TEST_F(StatTest, SizesAndOffsetsComeFromTheTables) {
  // Adding or removing a size changes this count, a reminder to update the checks here as well.
  EXPECT_EQ(Stat::statSizes.size(), 11u);

  Stat* income = Make(3, "INCOME", std::nullopt, StatSize::SIZE_LARGE);
  EXPECT_EQ(income->gameObject().size(), (Vec2{60, 60}));
  EXPECT_EQ(income->icon->gameObject().size(), (Vec2{60, 60}));
  EXPECT_EQ(income->counter->counterText->gameObject().size(), (Vec2{48, 48}));
  EXPECT_EQ(income->icon->gameObject().localPosition().y, 2);
  EXPECT_EQ(income->counter->counterText->gameObject().localPosition().y, 1);
  EXPECT_EQ(income->icon->sprite, "INCOME");
  // Set up again as another kind: the offsets start from 0.
  income->SetupStat(3, "ATTACK", std::nullopt, "", StatSize::SIZE_SKILL_TEXT_ICON);
  // Still 0 after the INCOME offset of 2, so offsets are set afresh and don't pile up when a
  // widget changes kind.
  EXPECT_EQ(income->icon->gameObject().localPosition().y, 0);
  EXPECT_EQ(income->counter->counterText->gameObject().localPosition().y, -1);
  EXPECT_EQ(income->gameObject().size(), (Vec2{30, 30}));
  // An empty frame name hides the background image, as an empty sprite key hides the icon below.
  EXPECT_FALSE(income->bgImage->enabled());

  Stat* blank = Make(1, "");
  EXPECT_FALSE(blank->icon->enabled());

  // Validation reports through the log only. The icon is 30 by 30 here, a size from the table, and
  // nothing is logged until it becomes 45 by 45.
  Stat::ValidateSize(*income->icon);
  EXPECT_FALSE(scene.Logged("Size validation failed"));
  income->icon->gameObject().SetSize({45, 45});
  Stat::ValidateSize(*income->icon);
  EXPECT_TRUE(scene.Logged("Size validation failed for Icon"));
  income->ResizeIconOnly(StatSize::SIZE_LEVEL);
  EXPECT_EQ(income->icon->gameObject().size(), (Vec2{100, 100}));
}

TEST_F(StatTest, TooltipsFromTheSpriteKeyUnlessOverridden) {
  const std::pair<const char*, const char*> cases[] = {
      {"DURABILITY", "Armor"},
      {"ATTACK", "Attack"},
      {"GOLD", "Gold"},
      {"SCIENCESm", "Science - earned when acquiring duplicate cards"},
      {"INCOMESm", "Income"},
      {"VP", "Victory Points"},
      {"shield", "Shielded - Cannot be knocked out or ruined even if losing all armor"},
      {"damageMagnet", "All non-combat damage will land here"},
      {"lockIcon", "Locked"},
      {"unknownKey", ""},
  };
  Stat* stat = Make(1);
  for (auto [key, tip] : cases) {
    // Only the key changes, with no new setup: the tooltip is looked up at the time of the call.
    stat->spriteKey = key;
    EXPECT_EQ(stat->TooltipText(), tip) << key;
  }
  // The key is still the unknown one, so the override works without a table entry.
  stat->tooltipOverride = "Custom";
  EXPECT_EQ(stat->TooltipText(), "Custom");
}

TEST_F(StatTest, ReleaseResetsTheWidgetForItsNextUse) {
  Stat* stat = Make(9, "VP", "x");
  // Everything a user of the widget can alter is altered first, so that any setting Release
  // forgets shows up below.
  stat->noPop = stat->noAutoPop = stat->noMoveLayerWhenPop = true;
  stat->tooltipOverride = "t";
  stat->burstTemplate = "Burst";
  stat->ColorBuffed();
  stat->ColorExtraCost();
  stat->LimitStatTextSize(20);
  // Adds a Canvas, which Release has to take off again.
  stat->MoveToStatLayer();
  stat->Release();
  EXPECT_FALSE(stat->gameObject().activeSelf());
  EXPECT_EQ(stat->gameObject().parent(), &scene.rt.root());
  EXPECT_FALSE(stat->noPop || stat->noAutoPop || stat->noMoveLayerWhenPop);
  EXPECT_TRUE(stat->spriteKey.empty());
  EXPECT_TRUE(stat->tooltipOverride.empty());
  EXPECT_TRUE(stat->burstTemplate.empty());
  EXPECT_EQ(stat->overrideText(), "");
  EXPECT_EQ(stat->counter->counterText->color, Color::White());
  EXPECT_EQ(stat->icon->color, Color::White());
  EXPECT_EQ(stat->counter->counterText->maxFontSize, 100);
  EXPECT_EQ(stat->GetComponent<Canvas>(), nullptr);
  // The same object comes back, so a pointer kept after Release would refer to somebody else's
  // widget.
  EXPECT_EQ(Make(2), stat);  // handed out again
}

TEST_F(StatTest, TheDamageTargetReadsAsNoneOnceTheCardIsDestroyed) {
  Stat* stat = Make(1);
  Card* card = scene.rt.Instantiate("Card", nullptr)->GetComponent<Card>();
  stat->SetDamageTarget(card);
  EXPECT_EQ(stat->damageTarget(), card);
  // Only the flag is set and the object itself still exists, so the getter has to check the flag
  // on each call.
  card->destroyed = true;
  EXPECT_EQ(stat->damageTarget(), nullptr);
}

TEST_F(StatTest, ScenePlacedWidgetsSetThemselvesUpOnStart) {
  SceneObject* object = scene.rt.CreateObject("Placed");
  // Kept inactive while it is built, so that its start-up can't run before the autoInit fields are
  // filled in.
  object->SetActive(false);
  CardsScene::BuildStat(*object);
  Stat* stat = object->GetComponent<Stat>();
  // With no AddStat call to pass a value, the number already in the counter is the one kept and
  // shown.
  stat->counter->counter = 12;
  stat->autoInitSpriteKey = "VP";
  stat->autoInitSize = StatSize::SIZE_SCORING_VP;
  object->SetActive(true);
  scene.host.RunFrame();
  EXPECT_EQ(stat->spriteKey, "VP");
  EXPECT_EQ(Shown(stat), "12");
  EXPECT_EQ(object->size(), (Vec2{60, 60}));
}

TEST_F(StatTest, CounterClicksStepByOneOrFiveAndShiftSubtracts) {
  auto* events = scene.rt.CreateObject("Events")->AddComponent<EventSystem>();
  Stat* stat = Make(10);
  Counter& counter = *stat->counter;
  counter.HandleClick();
  EXPECT_EQ(counter.counter, 11);
  // No key is released in this test, so control is still held when shift joins it: 10 + 1 = 11, +
  // 5 = 16, then - 5 = 11.
  events->KeyDown(Key::LeftControl);
  // The frame lets the key press register before the click reads it.
  scene.host.RunFrame();
  counter.HandleClick();
  EXPECT_EQ(counter.counter, 16);
  events->KeyDown(Key::RightShift);
  scene.host.RunFrame();
  counter.HandleClick();
  EXPECT_EQ(counter.counter, 11);
  EXPECT_EQ(Shown(stat), "11");
}

}  // namespace

namespace {

TEST_F(StatTest, AWidgetInsideASkillTextLeavesTooltipsToIt) {
  auto* tooltips = scene.rt.CreateObject("Tooltips")->AddComponent<TooltipManager>();
  Stat* gold = Make(5, "GOLD");
  PointerEventData pointer;
  gold->OnPointerEnter(pointer);
  EXPECT_TRUE(tooltips->_pendingShow.IsRunning());

  SceneObject* skillText = parent->CreateChild("SkillText");
  // A Stat below this component ignores the pointer in both directions: leaving it doesn't cancel
  // a waiting tooltip, and entering it doesn't start one.
  skillText->AddComponent<CardSkillText>();
  Stat* inText = Stat::AddStat(skillText, 2, "ATTACK", std::nullopt, "", StatSize::SIZE_SKILL_TEXT_ICON);
  inText->OnPointerExit(pointer);
  EXPECT_TRUE(tooltips->_pendingShow.IsRunning());  // not cleared by the icon in the text
  gold->OnPointerExit(pointer);
  EXPECT_FALSE(tooltips->_pendingShow.IsRunning());
  inText->OnPointerEnter(pointer);
  EXPECT_FALSE(tooltips->_pendingShow.IsRunning());

  // This key has no tooltip text, so there is nothing to schedule.
  Stat* silent = Make(1, "unknownKey");
  silent->OnPointerEnter(pointer);
  EXPECT_FALSE(tooltips->_pendingShow.IsRunning());  // nothing to say
}

}  // namespace
