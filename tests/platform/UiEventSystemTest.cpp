/*
 * Feeds pointer and key input into the event system of a small headless scene and checks which
 * widgets hear which events, and in what order. A test builds boxes on the root canvas, attaches
 * components that write what they hear to a shared log, sends input, runs a frame and compares the
 * log. Positions are given as offsets from the screen centre and converted by UiScene::Screen, so
 * logged screen coordinates are shifted by (640, 360). Comparing whole logs makes a missing,
 * repeated or misplaced event fail alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "tests/platform/UiTestScene.h"

using namespace korvath;
using namespace korvath::uitest;

namespace {

// Writes every pointer event it hears as "object:event".
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  ILongPressHandler {
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  // The object's name tells apart several recorders that share one log, so names within a test
  // must differ.
  void Note(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnLongPress(const PointerEventData&) override { Note("long"); }
  std::vector<std::string>* log_;
};

// Logs a fixed "drag:" instead of its object's name, so a test can use just one of these per log.
// Moves are written with their screen x cut to a whole number: an offset of 20 gives 640 + 20,
// "drag:660".
struct Dragger : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  explicit Dragger(std::vector<std::string>* log) : log_(log) {}
  void OnBeginDrag(const PointerEventData&) override { log_->push_back("drag:begin"); }
  void OnDrag(const PointerEventData& e) override { log_->push_back("drag:" + std::to_string(int(e.position.x))); }
  void OnEndDrag(const PointerEventData&) override { log_->push_back("drag:end"); }
  std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

struct RoutingCase {
  const char* name;
  // Builds two widgets "below" and "above" over the screen centre; "above" is the one expected
  // to be drawn on top unless the case says otherwise.
  std::function<void(UiScene&, SceneObject*& below, SceneObject*& above)> build;
  // Compared with object names, so build must name its two boxes "below" and "above".
  const char* expected;  // object that gets the click, or "" for none
};

// Each case changes one thing that decides the hit, in a scene of its own. The click at (10, 10)
// lies inside a 100 by 100 box at the centre, which reaches 50 each way, but misses the box moved
// 200 to the right.
TEST(UiEventSystem, ClickGoesToTheTopMostTarget) {
  const RoutingCase cases[] = {
      {"later sibling",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         above = s.Box(s.canvasObject, "above", {}, {100, 100});
       },
       "above"},
      {"higher sorting layer on the earlier sibling",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         above = s.Box(s.canvasObject, "above", {}, {100, 100});
         auto* c = above->AddComponent<Canvas>();
         c->overrideSorting = true;
         c->sortingLayerName = "Card";
         // Made after "above", so sibling order alone would draw this one on top; only the sorting
         // layer reverses that.
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         auto* d = below->AddComponent<Canvas>();
         d->overrideSorting = true;
         d->sortingOrder = 50;  // Default layer: order does not beat a higher layer
       },
       "above"},
      {"higher camera on an earlier canvas",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         SceneObject* top = s.rt.CreateObject("TopCanvas");
         // Moved ahead of the scene's own canvas, which leaves the camera depth as the only reason
         // for this canvas to win.
         top->SetSiblingIndex(0);
         top->AddComponent<Canvas>()->cameraDepth = 1;
         above = s.Box(top, "above", {}, {100, 100});
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
       },
       "above"},
      {"non-blocking alpha group lets the click through",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         SceneObject* group = s.canvasObject->CreateChild("group");
         // The flag sits on the parent, so the case also shows that it reaches the boxes inside
         // the group.
         group->AddComponent<AlphaGroup>()->blocksRaycasts = false;
         above = s.Box(group, "above", {}, {100, 100});
       },
       "below"},
      {"image that is no raycast target",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         above = s.Box(s.canvasObject, "above", {}, {100, 100});
         above->GetComponent<Image>()->raycastTarget = false;
       },
       "below"},
      {"inactive widget",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         above = s.Box(s.canvasObject, "above", {}, {100, 100});
         above->SetActive(false);
       },
       "below"},
      {"non-interactable group blocks but takes no click",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         above = s.Box(s.canvasObject, "above", {}, {100, 100});
         // The box is still hit, so the click cannot fall through to "below", but its own recorder
         // hears none either: the expected result is no click at all.
         above->AddComponent<AlphaGroup>()->interactable = false;
       },
       ""},
      {"outside the top widget",
       [](UiScene& s, SceneObject*& below, SceneObject*& above) {
         below = s.Box(s.canvasObject, "below", {}, {100, 100});
         above = s.Box(s.canvasObject, "above", {200, 0}, {100, 100});
       },
       "below"},
  };
  for (const RoutingCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene s;
    Log log;
    SceneObject *below = nullptr, *above = nullptr;
    c.build(s, below, above);
    below->AddComponent<Recorder>(&log);
    above->AddComponent<Recorder>(&log);
    s.host.RunFrame();
    s.Click({10, 10});
    std::vector<std::string> clicks;
    // Presses, releases and hover events are logged as well; only the clicks are kept, cut down to
    // the object name before the colon.
    for (const std::string& line : log)
      if (line.ends_with(":click")) clicks.push_back(line.substr(0, line.find(':')));
    // The whole list is compared, so a click delivered twice or to both boxes fails too.
    EXPECT_EQ(clicks, c.expected[0] ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
  }
}

// A click on a widget without a handler climbs to the nearest parent that has one. A button takes
// the click for itself even when disabled: it does not run its listeners, but the card behind it
// hears nothing, so the card's count stays at 1 after all three clicks.
TEST(UiEventSystem, ClicksBubbleToTheFirstHandlerAndSkipDisabledButtons) {
  UiScene s;
  Log log;
  SceneObject* card = s.Box(s.canvasObject, "card", {}, {200, 200});
  card->AddComponent<Recorder>(&log);
  s.Box(card, "label", {}, {50, 50});  // no handler: the click bubbles to the card
  SceneObject* buttonObject = s.Box(card, "button", {60, 60}, {40, 40});
  auto* button = buttonObject->AddComponent<Button>();
  int clicked = 0;
  button->onClick.AddListener([&] { ++clicked; });
  s.host.RunFrame();

  s.Click({0, 0});
  EXPECT_EQ(std::count(log.begin(), log.end(), "card:click"), 1);
  // The button covers 40 to 80 on both axes, clear of the label, which ends at 25.
  s.Click({60, 60});
  EXPECT_EQ(clicked, 1);
  button->SetInteractable(false);
  s.Click({60, 60});
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "card:click"), 1);  // the button keeps it
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint, button->colors.disabledColor);
}

// Entering a widget also enters its parents, child first. Moving between two children leaves their
// common parent entered, so it hears nothing until the pointer really leaves it.
TEST(UiEventSystem, EnterAndExitStayPaired) {
  UiScene s;
  Log log;
  SceneObject* panel = s.Box(s.canvasObject, "panel", {}, {400, 200});
  panel->AddComponent<Recorder>(&log);
  SceneObject* a = s.Box(panel, "a", {-100, 0}, {50, 50});
  a->AddComponent<Recorder>(&log);
  SceneObject* b = s.Box(panel, "b", {100, 0}, {50, 50});
  b->AddComponent<Recorder>(&log);
  // Runs a frame after the move, so the log is complete when the caller compares it.
  auto move = [&](Vec2 p) {
    s.events->PointerMove(PointerEventData::kMouse, UiScene::Screen(p));
    s.host.RunFrame();
  };
  s.host.RunFrame();

  move({-100, 0});
  EXPECT_EQ(log, (Log{"a:enter", "panel:enter"}));
  log.clear();
  move({100, 0});  // still inside the panel
  EXPECT_EQ(log, (Log{"a:exit", "b:enter"}));
  log.clear();
  // No frame runs before the check: the exit must arrive during Destroy, while the object can
  // still hear it. Deactivating a widget, further down, is checked only after a frame.
  s.rt.Destroy(b);
  EXPECT_EQ(log, (Log{"b:exit"}));
  log.clear();
  move({-100, 0});
  EXPECT_EQ(log, (Log{"a:enter"}));
  log.clear();
  a->SetActive(false);
  s.host.RunFrame();
  EXPECT_EQ(log, (Log{"a:exit"}));
  log.clear();
  s.events->PointerLeave(PointerEventData::kMouse);
  s.host.RunFrame();
  EXPECT_EQ(log, (Log{"panel:exit"}));
  log.clear();

  // A widget that appears under a resting mouse is entered; destroying its parent exits both.
  move({0, 0});
  // Drops the panel's own enter from the move to its centre, so that only the popup's event
  // remains to be compared.
  log.clear();
  SceneObject* popup = s.Box(panel, "popup", {0, 0}, {50, 50});
  popup->AddComponent<Recorder>(&log);
  s.host.RunFrame();
  EXPECT_EQ(log, (Log{"popup:enter"}));
  log.clear();
  s.rt.Destroy(panel);
  EXPECT_EQ(log, (Log{"popup:exit", "panel:exit"}));
}

// A touch has no hover, so pressing brings the enter and releasing the exit, which comes after the
// click. The pointer is then forgotten, leaving the list empty.
TEST(UiEventSystem, TouchEntersOnPressAndExitsOnRelease) {
  UiScene s;
  Log log;
  s.Box(s.canvasObject, "a", {}, {50, 50})->AddComponent<Recorder>(&log);
  s.host.RunFrame();
  s.Click({0, 0});
  EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
  EXPECT_TRUE(s.events->pointers().empty());
}

// The item handles no drags, so the drag goes to the list above it. Once the pointer passes the
// threshold, the item gets its up before the first drag move and no click follows. Its exit waits
// for the release.
TEST(UiEventSystem, DragTakesThePointerFromThePressedChild) {
  UiScene s;
  Log log;
  SceneObject* list = s.Box(s.canvasObject, "list", {}, {400, 400});
  list->AddComponent<Dragger>(&log);
  s.Box(list, "item", {}, {100, 100})->AddComponent<Recorder>(&log);
  s.host.RunFrame();

  s.events->PointerDown(0, UiScene::Screen({0, 0}));
  s.events->PointerMove(0, UiScene::Screen({4, 0}));  // within the threshold
  s.host.RunFrame();
  EXPECT_TRUE(s.events->anyInputHeld());
  // Two moves without a frame between them are both reported, as 660 and 670, and not merged into
  // the last one.
  s.events->PointerMove(0, UiScene::Screen({20, 0}));
  s.events->PointerMove(0, UiScene::Screen({30, 0}));
  s.events->PointerUp(0, UiScene::Screen({30, 0}));
  s.host.RunFrame();
  EXPECT_EQ(log, (Log{"item:enter", "item:down", "drag:begin", "item:up", "drag:660", "drag:670", "drag:end",
                      "item:exit"}));
  EXPECT_FALSE(s.events->anyInputHeld());
}

// The needed hold time lies somewhere between the two cases; the test does not pin it down.
// Holding for a whole second still gives a single long press, and the release after it brings an
// up but no click.
TEST(UiEventSystem, LongPressFiresOnceAndSuppressesTheClick) {
  struct Case {
    double holdSeconds;
    Log expected;
  };
  const Case cases[] = {
      {0.2, {"a:enter", "a:down", "a:up", "a:click", "a:exit"}},
      {1.0, {"a:enter", "a:down", "a:long", "a:up", "a:exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holdSeconds);
    UiScene s;
    Log log;
    s.Box(s.canvasObject, "a", {}, {50, 50})->AddComponent<Recorder>(&log);
    s.host.RunFrame();
    s.events->PointerDown(0, UiScene::Screen({0, 0}));
    s.host.RunSeconds(c.holdSeconds);
    s.events->PointerUp(0, UiScene::Screen({0, 0}));
    s.host.RunFrame();
    EXPECT_EQ(log, c.expected);
  }
}

// GetKeyDown and GetKeyUp hold only for the frame that handles the change, while GetKey and shift
// follow the held state. Escape is therefore no longer "down" in the second frame, where its
// release is reported.
TEST(UiEventSystem, KeysAreHeldAndReportedForOneFrame) {
  UiScene s;
  s.events->KeyDown(Key::LeftShift);
  s.events->KeyDown(Key::Escape);
  s.host.RunFrame();
  EXPECT_TRUE(s.events->GetKeyDown(Key::Escape));
  EXPECT_TRUE(s.events->shift());
  s.events->KeyUp(Key::Escape);
  s.host.RunFrame();
  EXPECT_FALSE(s.events->GetKeyDown(Key::Escape));
  EXPECT_TRUE(s.events->GetKeyUp(Key::Escape));
  EXPECT_FALSE(s.events->GetKey(Key::Escape));
  // Held keys count as input here just as a pressed pointer does.
  EXPECT_TRUE(s.events->anyInputHeld());  // shift still down
}

}  // namespace
