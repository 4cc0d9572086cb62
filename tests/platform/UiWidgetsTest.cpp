/*
 * Builds a small UI scene inside each test, feeds it input or new settings, and checks what the
 * components then hold, draw or report. Pointer and key input enters through the scene's events,
 * where UiScene::Screen turns canvas points into screen points, and a host frame then lets
 * components and layout react before the checks. Canvas coordinates have their origin in the
 * middle, so a box of 200 × 20 spans -100 to 100 across. Listeners append to vectors, which lets a
 * test check how often and in what order a value was reported as well as its final state. No state
 * is shared between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/AlphaGroup.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/UiTestScene.h"

using namespace korvath;
using namespace korvath::uitest;

namespace {

// Hooks a test's function into the update stage of a frame, for changes that must happen while the
// frame is running and not between two frames.
struct OnUpdate : Component {
  std::function<void()> run;
  explicit OnUpdate(std::function<void()> r) : run(std::move(r)) {}
  void Update() override { run(); }
};

struct FieldLog {  // outlives the scene: the field ends its edit when the scene goes
  std::vector<std::string> changes, ends, submits;
};

// Bases are destroyed in reverse order, so FieldLog has to stay in front of UiScene: the listeners
// still find live vectors when the scene's teardown ends an edit.
struct FieldScene : FieldLog, UiScene {
  // Initialisers run in declaration order after the bases: the canvas comes from UiScene, and the
  // three members below all need this object to exist.
  SceneObject* object = Box(canvasObject, "field", {}, {200, 40});
  InputField* field = object->AddComponent<InputField>();
  Text* label = object->CreateChild("text")->AddComponent<Text>();
  Text* hint = object->CreateChild("hint")->AddComponent<Text>();

  // The listeners capture this, so a FieldScene has to stay where it was built. The closing frame
  // lets the components settle before a test sends its first input.
  FieldScene() {
    field->textComponent = label;
    field->placeholder = hint;
    hint->text = "Name";
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    field->onSubmit.AddListener([this](const std::string& t) { submits.push_back(t); });
    host.RunFrame();
  }
  // The frame after the input brings the label and the hint up to date, so a test can check them
  // right after the call.
  void Type(const std::string& text) {
    events->TextInput(text);
    host.RunFrame();
  }
  void Press(Key key) {
    events->KeyDown(key);
    events->KeyUp(key);
    host.RunFrame();
  }
};

TEST(UiInputField, FiltersByContentTypeAndLimit) {
  struct Case {
    ContentType type;
    int limit;
    std::string typed, expected;
  };
  // A limit of 0 means no limit. Refused characters do not count towards it: "a-b-c-d-e" with a
  // limit of 4 gives "abcd", not "ab". \xC3\xA9 is one character in two bytes, so a limit of 3
  // keeps five bytes of the third case. The e-mail case drops the second of two dots in a row, the
  // second @ and the space.
  const Case cases[] = {
      {ContentType::Standard, 0, "Hi <b>you</b>!", "Hi <b>you</b>!"},
      {ContentType::Standard, 5, "abcdefgh", "abcde"},
      {ContentType::Standard, 3, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},  // the limit counts characters
      {ContentType::Alphanumeric, 0, "ab c!1_\xC3\xA9Z", "abc1Z"},
      {ContentType::Alphanumeric, 4, "a-b-c-d-e", "abcd"},
      {ContentType::EmailAddress, 0, "jo..e@@ex ample.com", "jo.e@example.com"},
      {ContentType::Password, 0, "s3cret", "s3cret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FieldScene s;
    s.field->contentType = c.type;
    s.field->characterLimit = c.limit;
    // Typing reaches the field only while it has the focus, so the click has to come before the
    // text.
    s.Click({0, 0});
    ASSERT_TRUE(s.field->isFocused());
    s.Type(c.typed);
    EXPECT_EQ(s.field->text(), c.expected);
    // Setting the text goes through the same rules.
    s.field->SetText(c.typed);
    // The field still holds the typed result at this point, so this also shows that SetText
    // replaces the content and does not append to it.
    EXPECT_EQ(s.field->text(), c.expected);
  }
}

TEST(UiInputField, EditsAtTheCaretMasksPasswordsAndEndsOnEnter) {
  FieldScene s;
  EXPECT_TRUE(s.hint->enabled());
  s.Type("ignored");  // not focused yet
  EXPECT_EQ(s.field->text(), "");
  s.Click({0, 0});
  EXPECT_EQ(s.events->currentSelectedGameObject(), s.object);
  // The text arrives as one input and is reported as one change, not four. Backspace then leaves
  // "pas" with the caret at 3, Left moves it to 2 without reporting a change, and "X" goes in
  // there, which gives "paXs" and a caret at 3.
  s.Type("pass");
  s.Press(Key::Backspace);
  s.Press(Key::Left);
  s.Type("X");
  EXPECT_EQ(s.field->text(), "paXs");
  EXPECT_EQ(s.field->caretPosition(), 3);
  EXPECT_EQ(s.changes, (std::vector<std::string>{"pass", "pas", "paXs"}));
  EXPECT_FALSE(s.hint->enabled());
  EXPECT_EQ(s.label->text, "paXs");

  // Masking changes only what the label shows, one asterisk a character. The field keeps the real
  // text, which is why the submit and end events below still carry "paXs".
  s.field->contentType = ContentType::Password;
  s.host.RunFrame();
  EXPECT_EQ(s.label->text, "****");

  s.Press(Key::Enter);
  EXPECT_EQ(s.submits, std::vector<std::string>{"paXs"});
  EXPECT_EQ(s.ends, std::vector<std::string>{"paXs"});
  EXPECT_FALSE(s.field->isFocused());
  EXPECT_EQ(s.events->currentSelectedGameObject(), nullptr);

  // Focus is lost by pressing elsewhere too.
  s.Click({0, 0});
  // The field spans 200 × 40 around the origin, so this point is well outside it. The edit that
  // ends here changed nothing and is still reported, as the second entry in ends.
  s.Click({300, 200});
  EXPECT_FALSE(s.field->isFocused());
  EXPECT_EQ(s.ends.size(), 2u);
}

TEST(UiLayoutGroups, PlaceChildrenInOrder) {
  UiScene s;
  // All three groups start with the same children, 50 × 20, 30 × 40 and 40 × 10, so the expected
  // places differ only by the rules of the group.
  auto group = [&](const char* name) {
    SceneObject* o = s.canvasObject->CreateChild(name);
    o->sizeDelta = {300, 200};
    for (Vec2 size : {Vec2{50, 20}, Vec2{30, 40}, Vec2{40, 10}}) o->CreateChild("child")->sizeDelta = size;
    return o;
  };
  // localPosition is where the child's pivot lies and rect() is relative to that pivot, so their
  // sum is the lower-left corner in the group's space whatever the pivot is.
  auto lowerLefts = [](SceneObject* o) {
    std::vector<Vec2> out;
    for (SceneObject* c : o->Children()) {
      if (!c->activeSelf()) continue;
      Rect r = c->rect();
      out.push_back(c->localPosition() + r.Min());
    }
    return out;
  };

  SceneObject* row = group("row");
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  // The first value insets the left edge and the third the top one: the row's content starts at x
  // = -150 + 5 = -145 and hangs from y = 100 - 7 = 93.
  h->padding = {5, 0, 7, 0};
  h->childAlignment = Alignment::UpperLeft;
  row->GetChild(1)->SetActive(false);  // inactive children take no place

  SceneObject* column = group("column");
  auto* v = column->AddComponent<VerticalLayoutGroup>();
  v->spacing = 5;
  v->childAlignment = Alignment::MiddleCenter;

  SceneObject* grid = group("grid");
  grid->sizeDelta = {100, 200};
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {40, 30};
  g->spacing = {10, 5};
  g->childAlignment = Alignment::UpperLeft;

  // Places the children at once, without a frame. In the column the stack's top is at 40, so the
  // second child's top is at 40 - 20 - 5 = 15 and the third's at 15 - 40 - 5 = -30. In the grid a
  // third column would need 140 of the 100 available, so the third child starts a new row at 70 -
  // 5 - 30 = 35.
  Canvas::ForceUpdateLayouts(s.rt);
  // The rects are 300 × 200 (grid 100 × 200) centred on their origin.
  EXPECT_EQ(lowerLefts(row), (std::vector<Vec2>{{-145, 100 - 7 - 20}, {-145 + 50 + 10, 100 - 7 - 10}}));
  // Column: 20 + 40 + 10 + 2 × 5 = 80 high, centred.
  EXPECT_EQ(lowerLefts(column), (std::vector<Vec2>{{-25, 40 - 20}, {-15, 15 - 40}, {-20, -30 - 10}}));
  // Grid: two columns of 40 with 10 between fit in 100.
  EXPECT_EQ(lowerLefts(grid), (std::vector<Vec2>{{-50, 70}, {0, 70}, {-50, 35}}));
  // The grid gives its children the cell size: this one was created as 40 × 10.
  EXPECT_EQ(grid->GetChild(2)->size(), (Vec2{40, 30}));

  // They follow changes in the frame's layout pass.
  row->GetChild(1)->SetActive(true);
  // With the 30 wide child back in the row, the last one moves right by 30 + 10, from -85 to -45.
  s.host.RunFrame();
  EXPECT_EQ(lowerLefts(row)[2], (Vec2{-145 + 50 + 10 + 30 + 10, 100 - 7 - 10}));
}

TEST(UiLayoutGroups, FollowEveryChangeOfWhatTheyRead) {
  UiScene s;
  SceneObject* frame = s.canvasObject->CreateChild("frame");
  frame->sizeDelta = {300, 100};
  SceneObject* row = frame->CreateChild("row");
  row->anchorMin = {0, 0};  // stretched over the frame
  row->anchorMax = {1, 1};
  row->sizeDelta = {0, 0};
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->childAlignment = Alignment::UpperRight;
  // The group goes through one frame while it is still empty, so the children added next must be
  // noticed as a change.
  s.host.RunFrame();
  SceneObject* a = row->CreateChild("a");
  a->sizeDelta = {50, 20};
  SceneObject* b = row->CreateChild("b");
  b->sizeDelta = {30, 40};
  // Reads pivot positions, not corners. With centred pivots and the right edge at 150, b (30 wide)
  // sits at 135 and a (50 wide) at 150 - 30 - 25 = 95.
  auto placed = [&] {
    std::vector<Vec2> out;
    for (SceneObject* c : row->Children()) out.push_back(c->localPosition());
    return out;
  };
  s.host.RunFrame();
  EXPECT_EQ(placed(), (std::vector<Vec2>{{95, 40}, {135, 30}}));

  struct Step {
    const char* change;
    std::function<void()> make;
    std::vector<Vec2> expected;
  };
  // The steps build on each other, so their order matters. The group overrides the first one.
  // After the frame grows to 400 the right edge is at 200: b is at 180 and a at 200 - 40 - 10 - 25
  // = 125. Moving a's pivot to its lower-left corner makes that same place read as 100. In the
  // last step b closes up to -180, while the inactive a keeps its old position.
  const Step steps[] = {
      {"a child moved by something else", [&] { a->anchoredPosition += {7, 3}; }, {{95, 40}, {135, 30}}},
      {"spacing", [&] { h->spacing = 10; }, {{85, 40}, {135, 30}}},
      {"a child's size", [&] { b->sizeDelta = {40, 40}; }, {{75, 40}, {130, 30}}},
      {"the group's size through its anchors", [&] { frame->sizeDelta = {400, 100}; }, {{125, 40}, {180, 30}}},
      {"a child's pivot", [&] { a->pivot = {0, 0}; }, {{100, 30}, {180, 30}}},
      {"padding", [&] { h->padding.right = 20; }, {{80, 30}, {160, 30}}},
      {"alignment", [&] { h->childAlignment = Alignment::UpperLeft; }, {{-200, 30}, {-120, 30}}},
      {"a child made inactive", [&] { a->SetActive(false); }, {{-200, 30}, {-180, 30}}},
  };
  for (const Step& step : steps) {
    step.make();
    s.host.RunFrame();
    EXPECT_EQ(placed(), step.expected) << step.change;
    // Another frame without a change must leave the places alone, so a layout that drifts or
    // swings between two results fails here.
    s.host.RunFrame();
    EXPECT_EQ(placed(), step.expected) << step.change << ", a frame later";
  }

  // Emptied, then given a child in an update: placed in that frame's layout pass.
  s.rt.Destroy(a);
  s.rt.Destroy(b);
  s.host.RunFrame();
  SceneObject* c = nullptr;
  // The function runs in each update, so the check on c keeps it to a single child. The row is
  // still 400 × 100 and aligned to the upper left, so a child of 10 × 10 has its centre at -200 +
  // 5 and 50 - 5.
  s.rt.CreateObject("adder")->AddComponent<OnUpdate>([&] {
    if (c) return;
    c = row->CreateChild("c");
    c->sizeDelta = {10, 10};
  });
  s.host.RunFrame();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->localPosition(), (Vec2{-195, 45}));
}

TEST(UiDrawList, OrdersCanvasesAndMultipliesAlphaDownTheTree) {
  UiScene s;
  SceneObject* faded = s.canvasObject->CreateChild("faded");
  faded->AddComponent<AlphaGroup>()->alpha = 0.5f;
  SceneObject* inner = faded->CreateChild("inner");
  inner->AddComponent<AlphaGroup>()->alpha = 0.5f;
  SceneObject* card = s.Box(inner, "card", {}, {10, 10});
  card->GetComponent<Image>()->color = {1, 0, 0, 0.8f};
  auto* cardCanvas = card->AddComponent<Canvas>();
  // Sorting on its own takes the card out of tree order: it is drawn after "back", although it was
  // created first, and its child comes along with it.
  cardCanvas->overrideSorting = true;
  cardCanvas->sortingLayerName = "Highest";
  s.Box(card, "cardChild", {}, {5, 5});
  s.Box(s.canvasObject, "back", {}, {10, 10});
  SceneObject* hidden = s.Box(s.canvasObject, "hidden", {}, {10, 10});
  // A disabled canvas keeps its own image out of the list, so "hidden" is missing from the
  // expected order.
  hidden->AddComponent<Canvas>()->SetEnabled(false);
  SceneObject* menu = s.rt.CreateObject("Menu");
  // The lower camera depth puts this whole canvas before the scene's own, although it was created
  // last.
  menu->AddComponent<Canvas>()->cameraDepth = -1;
  s.Box(menu, "menuImage", {}, {10, 10});

  CanvasDrawList list;
  list.Build(s.rt);
  std::vector<std::string> order;
  for (const DrawItem& item : list.items()) order.push_back(item.graphic->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"menuImage", "back", "card", "cardChild"}));
  // The nested canvas does not cut the card off from the groups above it: 0.5 × 0.5 = 0.25, and
  // 0.8 × 0.25 = 0.2 for the colour. The item still names the outer canvas, not the card's own.
  const DrawItem& cardItem = list.items()[2];
  EXPECT_FLOAT_EQ(cardItem.alpha, 0.25f);
  EXPECT_FLOAT_EQ(cardItem.color.a, 0.2f);
  EXPECT_EQ(cardItem.corners[0], (Vec2{635, 355}));  // screen space, lower-left origin
  EXPECT_EQ(cardItem.canvas, s.canvas);
}

TEST(UiScrollRect, WheelAndDragMoveContentWithinTheViewport) {
  UiScene s;
  SceneObject* view = s.Box(s.canvasObject, "view", {}, {100, 100});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  SceneObject* content = view->CreateChild("content");
  content->sizeDelta = {100, 300};
  // The content is 300 high in a view of 100, so its centre can travel from -100, where the top
  // shows and the normalized position is 1, to 100, where the bottom shows and it is 0.
  content->anchoredPosition = {0, -100};  // top edge on the viewport's top
  scroll->content = content;
  // The item's centre is at -100 + 30 = -70, so it spans -95 to -45 while the viewport ends at
  // -50. Only the top strip of 5 can be hit, which is why -48 finds it and -70 does not.
  SceneObject* item = s.Box(content, "item", {0, 30}, {100, 50});  // reaches below the viewport
  s.host.RunFrame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_EQ(s.events->RaycastObject(UiScene::Screen({0, -70})), nullptr);  // the part outside is clipped
  EXPECT_EQ(s.events->RaycastObject(UiScene::Screen({0, -48})), item);

  // Two wheel steps move the content by 60, from -100 to -40.
  s.events->Scroll(UiScene::Screen({0, 0}), {0, -2});  // down the list
  s.host.RunFrame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, -40);
  s.events->PointerDown(0, UiScene::Screen({0, 0}));
  // The upward part of the drag is clamped to the end of the range at 100, and the sideways part
  // is dropped because horizontal is off.
  s.events->PointerMove(0, UiScene::Screen({30, 500}));  // far past the end, sideways too
  s.events->PointerUp(0, UiScene::Screen({30, 500}));
  s.host.RunFrame();
  EXPECT_EQ(content->anchoredPosition, (Vec2{0, 100}));
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // Halfway between -100 and 100 is 0, which brings the item's centre to 30, where the next
  // raycast finds it.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  EXPECT_EQ(s.events->RaycastObject(UiScene::Screen({0, 30})), item);
}

TEST(UiSlider, PressAndDragSetTheValue) {
  UiScene s;
  SceneObject* o = s.Box(s.canvasObject, "slider", {}, {200, 20});
  auto* slider = o->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  SceneObject* fill = o->CreateChild("fill");
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  s.host.RunFrame();

  // The slider spans -100 to 100, so -50 is a quarter of the way. At -48 the raw value is 2.6,
  // which rounds to 3 again and is not reported; 500 is clamped to the maximum. That leaves two
  // reports for four pointer events.
  s.events->PointerDown(0, UiScene::Screen({-50, 0}));  // a quarter: 2.5 rounds to 3
  s.events->PointerMove(0, UiScene::Screen({-48, 0}));  // same whole number
  s.events->PointerMove(0, UiScene::Screen({500, 0}));
  s.events->PointerUp(0, UiScene::Screen({500, 0}));
  s.host.RunFrame();
  EXPECT_EQ(values, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
  // Values set from code are clamped to the range as well.
  slider->SetValue(-5);
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST(UiToggle, ClickFlipsItAndShowsTheCheckMark) {
  UiScene s;
  SceneObject* o = s.Box(s.canvasObject, "toggle", {}, {40, 40});
  auto* toggle = o->AddComponent<Toggle>();
  Image* check = s.Box(o, "check", {}, {20, 20})->GetComponent<Image>();
  // The check lies over the middle of the toggle, so it is kept out of raycasts to let the click
  // land on the toggle's own box.
  check->raycastTarget = false;
  toggle->graphic = check;
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  s.host.RunFrame();
  EXPECT_FALSE(check->enabled());
  s.Click({0, 0});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  s.Click({0, 0});
  EXPECT_FALSE(check->enabled());
  toggle->SetInteractable(false);
  // A click on a toggle that is not interactable must add no third value.
  s.Click({0, 0});
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

// Particles are built lazily; whoever reads them, and whenever, sees what an eager build showed.
TEST(UiParticleEffect, ReadingParticlesChangesNothing) {
  // Two effects with the same settings and seed in one scene. The scene is declared first because
  // the initialisers of both pointers call Make, which uses it.
  struct Pair {
    UiScene s;
    ParticleEffect* read = Make("read");
    ParticleEffect* unread = Make("unread");
    ParticleEffect* Make(const char* name) {
      auto* fx = s.canvasObject->CreateChild(name)->AddComponent<ParticleEffect>();
      fx->looping = true;
      fx->duration = 0.5f;
      fx->emissionRate = 30;
      fx->burstCount = 4;
      fx->lifetime = 0.4f;
      fx->maxParticles = 25;  // long steps fill it
      fx->seed = 11;
      return fx;
    }
  } p;
  p.read->Play();
  p.unread->Play();
  // Short steps age the particles, long ones outlive them all; 0.4 is exactly their lifetime.
  for (float dt : {0.1f, 60.0f, 0.2f, 0.05f, 0.4f, 60.0f, 0.3f, 0.15f}) {
    p.read->Simulate(dt);
    p.unread->Simulate(dt);
    // The one difference between the two: here the first effect has its particles read after each
    // step, while the second is only asked for its count.
    ASSERT_EQ(p.read->particles().size(), static_cast<size_t>(p.unread->particleCount())) << dt;
  }
  const auto& a = p.read->particles();
  const auto& b = p.unread->particles();
  ASSERT_FALSE(a.empty());
  // Compared exactly, without a tolerance: a delayed build has to do the same arithmetic in the
  // same steps as one that is read all the time.
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].age, b[i].age);
  }
}

TEST(UiParticleEffect, ParticlesKeepTheSettingsTheyWereEmittedWith) {
  UiScene s;
  auto* fx = s.canvasObject->CreateChild("fx")->AddComponent<ParticleEffect>();
  fx->burstCount = 6;
  fx->emissionRate = 0;
  fx->speed = 50;
  fx->direction = 0;
  fx->spread = 90;
  fx->lifetime = 2;
  fx->Play();
  fx->speed = 100;  // changed before anyone looked at the burst
  fx->direction = 180;
  fx->lifetime = 0.5f;
  // One second is past the new lifetime of 0.5 but within the burst's 2, so all six survive only
  // if each particle took its lifetime when Play emitted it. With the later direction of 180 their
  // x velocities would be negative.
  fx->Simulate(1);  // the burst's own lifetime keeps it
  ASSERT_EQ(fx->particleCount(), 6);
  for (const Particle& p : fx->particles()) {
    EXPECT_NEAR(p.velocity.Length(), 50, 1e-3f);
    EXPECT_GE(p.velocity.x, 0);  // within 45 degrees of +x
    EXPECT_EQ(p.lifetime, 2);
  }
}

TEST(UiParticleEffect, IsDeterministicAndRunsOut) {
  // Each run has a scene of its own, so nothing but the seed and the settings can make the two
  // results equal. The particles are copied out before that scene goes.
  auto run = [](std::vector<Particle>& out) {
    UiScene s;
    auto* fx = s.canvasObject->CreateChild("fx")->AddComponent<ParticleEffect>();
    fx->duration = 1;
    fx->emissionRate = 30;
    fx->burstCount = 5;
    fx->lifetime = 0.5f;
    fx->seed = 7;
    fx->Play();
    // The burst is there as soon as Play returns, before any frame has run.
    EXPECT_EQ(fx->particleCount(), 5);
    s.host.RunSeconds(0.25);
    out = fx->particles();
    EXPECT_TRUE(fx->isPlaying());
    s.host.RunSeconds(1.5);  // emission ends at 1 s, the last particles live 0.5 s
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);
  };
  std::vector<Particle> a, b;
  run(a);
  run(b);
  // 0.25 s × 30 is 7.5, and only whole particles are emitted, hence 7.
  ASSERT_EQ(a.size(), 5u + 7u);  // the burst and 0.25 s at 30 per second
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  // The first particle belongs to the burst and is 0.25 s old, so at a speed of 50 it has come
  // 12.5 from the origin.
  EXPECT_NEAR(a[0].position.Length(), 50 * 0.25f, 1e-3f);
}

}  // namespace
