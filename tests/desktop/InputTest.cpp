/*
 * Pushes synthetic SDL mouse, touch, key and text events into the queue, runs frames of an
 * offscreen desktop host, and checks what reaches the scene. The fixture builds a small scene with
 * a target that logs its pointer callbacks and a text field that collects submitted text. Events
 * wait in SDL's queue until a frame is run, so a test pushes input, calls Frame, and only then
 * looks at the results. The console tests cover who gets the keyboard while the overlay is open,
 * and when a cheat command may run; the last one calls the overlay directly instead of going
 * through the queue.
 */
#include <cstring>
#include <vector>

#include "DesktopTestSupport.h"
#include "platform/desktop/ConsoleOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// Logs the name of each pointer callback in the order it arrives, so a test can compare a whole
// gesture with one list.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  ILongPressHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  std::vector<std::string> log;
  // Starts at an id the tests do not expect, so a check on it cannot pass by default before an
  // event has come.
  int lastPointer = 99;
  void Note(const char* what, const PointerEventData& e) {
    log.push_back(what);
    lastPointer = e.pointerId;
  }
  void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnLongPress(const PointerEventData& e) override { Note("long", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("begin-drag", e); }
  void OnDrag(const PointerEventData& e) override {
    // Consecutive drag callbacks collapse into one entry, because their number depends on how many
    // frames and moves the drag spans. Another callback in between would let "drag" be logged
    // again.
    if (log.empty() || log.back() != "drag") Note("drag", e);
  }
  void OnEndDrag(const PointerEventData& e) override { Note("end-drag", e); }
};

// SDL gives touch positions as fractions of the window, not pixels: (0.5, 0.5) is the centre,
// which lies on the target.
void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  PushEvent(e);
}

// Only the key code and the repeat flag are filled in; the modifier bits stay zero. Shift
// therefore has to be tracked from the Shift key's own press and release.
void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  PushEvent(e);
}

void Type(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event was zeroed and the last byte is left alone, so the text stays terminated; longer
  // text is cut to fit SDL's fixed buffer.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  PushEvent(e);
}

// Window pixels, y down. The target spans canvas 540..740 × 310..410 (window y 310..410).
constexpr int kInX = 640, kInY = 360, kOutX = 100, kOutY = 100;

// GoogleTest makes a new fixture for each test, so no log, focus or held pointer carries over. The
// raw pointers refer to components in the host's runtime and must not be used after the host is
// gone.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopOptions options;
    options.sound = false;
    host = MakeHost(options);
    ASSERT_TRUE(host);
    Runtime& rt = host->runtime();
    rt.CreateObject("EventSystem")->AddComponent<EventSystem>();
    SceneObject* canvas = AddRootCanvas(rt);
    AddBackground(canvas, Color::Black());
    SceneObject* target = AddWidget(canvas, "Target", 0, 0, 200, 100);
    target->AddComponent<Image>();
    recorder = target->AddComponent<Recorder>();

    SceneObject* fieldObject = AddWidget(canvas, "Field", 0, -250, 300, 50);
    fieldObject->AddComponent<Image>();
    field = fieldObject->AddComponent<InputField>();
    Text* label = AddWidget(fieldObject, "Text", 0, 0, 280, 40)->AddComponent<Text>();
    field->textComponent = label;
    field->onSubmit.AddListener([this](const std::string& text) { submitted.push_back(text); });
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) host->RunFrame(1.0 / 60);
  }
  void ClickField() {
    // The field sits 250 units below the canvas centre, at canvas y 360 - 250 = 110, which is
    // window y 720 - 110 = 610.
    PushMouse(SDL_MOUSEBUTTONDOWN, 640, 610);
    PushMouse(SDL_MOUSEBUTTONUP, 640, 610);
    Frame();
  }
  EventSystem& events() { return *EventSystem::For(host->runtime()); }

  std::unique_ptr<DesktopHost> host;
  Recorder* recorder = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> submitted;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, MouseHoverPressReleaseAndClick) {
  PushMouse(SDL_MOUSEMOTION, kInX, kInY);
  Frame();
  // Press and release are queued together and handled in one frame; both must still be delivered,
  // in order.
  PushMouse(SDL_MOUSEBUTTONDOWN, kInX, kInY);
  PushMouse(SDL_MOUSEBUTTONUP, kInX, kInY);
  Frame();
  PushMouse(SDL_MOUSEMOTION, kOutX, kOutY);
  Frame();
  EXPECT_EQ(recorder->log, (Events{"enter", "down", "up", "click", "exit"}));
  EXPECT_EQ(recorder->lastPointer, PointerEventData::kMouse);
}

TEST_F(InputTest, MouseMapsThroughTheLetterboxWithYUp) {
  // Window y 305 is canvas y 415: just above the target, so no hit.
  PushMouse(SDL_MOUSEBUTTONDOWN, kInX, 305);
  PushMouse(SDL_MOUSEBUTTONUP, kInX, 305);
  Frame();
  EXPECT_TRUE(recorder->log.empty());
  // Window y 405 is canvas y 315, just inside the target's lower edge at 310. No move came first,
  // so the press itself has to bring the "enter".
  PushMouse(SDL_MOUSEBUTTONDOWN, kInX, 405);
  PushMouse(SDL_MOUSEBUTTONUP, kInX, 405);
  Frame();
  EXPECT_EQ(recorder->log, (Events{"enter", "down", "up", "click"}));
}

TEST_F(InputTest, HeldPressIsALongPressWithoutAClick) {
  PushMouse(SDL_MOUSEBUTTONDOWN, kInX, kInY);
  Frame(40);  // two thirds of a second
  PushMouse(SDL_MOUSEBUTTONUP, kInX, kInY);
  Frame();
  EXPECT_EQ(recorder->log, (Events{"enter", "down", "long", "up"}));
}

// The end point (700, 380) is still on the target. Only the drag entries are compared, so the test
// does not fix where "up" falls among them.
TEST_F(InputTest, MovingWhilePressedDrags) {
  PushMouse(SDL_MOUSEBUTTONDOWN, kInX, kInY);
  Frame();
  PushMouse(SDL_MOUSEMOTION, kInX + 60, kInY + 20);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, kInX + 60, kInY + 20);
  Frame();
  Events drags;
  for (const auto& e : recorder->log)
    if (e.find("drag") != std::string::npos) drags.push_back(e);
  EXPECT_EQ(drags, (Events{"begin-drag", "drag", "end-drag"}));
}

TEST_F(InputTest, TouchesArePointersOfTheirOwn) {
  Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);  // a first finger resting elsewhere
  Finger(SDL_FINGERDOWN, 1234, 0.5f, 0.5f);
  Frame();
  Finger(SDL_FINGERUP, 1234, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(recorder->log, (Events{"enter", "down", "up", "click", "exit"}));  // a lifted finger leaves
  // Pointer ids are small numbers of the host's own, not SDL's finger ids: with finger 77 still
  // held, finger 1234 becomes pointer 1.
  EXPECT_EQ(recorder->lastPointer, 1);
  EXPECT_EQ(events().pointers().size(), 1u);  // the first finger is still down
}

TEST_F(InputTest, KeysAndModifiers) {
  KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT);
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(events().GetKeyDown(Key::Escape));  // the back key
  EXPECT_TRUE(events().shift());
  // GetKeyDown holds only for the frame of the press, so a repeat that was let through would make
  // it true again here.
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat of a non-editing key: ignored
  KeyEvent(SDL_KEYUP, SDLK_LSHIFT);
  Frame();
  EXPECT_FALSE(events().GetKeyDown(Key::Escape));
  EXPECT_FALSE(events().shift());
  KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER);
  Frame();
  EXPECT_TRUE(events().GetKeyDown(Key::Enter));
}

TEST_F(InputTest, TextGoesToTheFocusedField) {
  Type("ignored");  // nothing focused yet
  Frame();
  ClickField();
  ASSERT_TRUE(field->isFocused());
  Type("ab");
  Type("c");
  Frame();
  EXPECT_EQ(field->text(), "abc");
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held: repeats
  Frame();
  EXPECT_EQ(field->text(), "a");
  // The field already holds "a", so the limit leaves room for two more characters: "xyz" adds "xy"
  // and the "z" is dropped. Password mode masks only the displayed text.
  field->characterLimit = 3;
  field->contentType = ContentType::Password;
  Type("xyz");
  Frame();
  EXPECT_EQ(field->text(), "axy");
  EXPECT_EQ(field->displayText(), "***");
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  Frame();
  EXPECT_EQ(submitted, (Events{"axy"}));
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputTest, BackquoteOpensTheConsoleWhichTakesTheKeyboard) {
  int runs = 0;
  host->console().Register({"Grant", "a cheat", {}, true, [&](const ConsoleArgs&) { ++runs; }});
  ClickField();
  ASSERT_TRUE(field->isFocused());

  KeyEvent(SDL_KEYDOWN, SDLK_BACKQUOTE);
  Type("`");  // the text event of the same key press
  Frame();
  ConsoleOverlay& overlay = host->consoleOverlay();
  ASSERT_TRUE(overlay.visible());
  Type("Grant");
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  Frame();
  EXPECT_EQ(field->text(), "");  // the field heard nothing
  EXPECT_TRUE(field->isFocused());
  ASSERT_FALSE(host->console().history().empty());
  // The "`" typed with the opening key must be swallowed, or the line entered would be "`Grant". A
  // refused command still enters the history.
  EXPECT_EQ(host->console().history().back(), "Grant");
  EXPECT_EQ(runs, 0);  // a cheat, and this is not developer mode
  EXPECT_EQ(host->console().output().back().kind, ConsoleLineKind::Error);

  KeyEvent(SDL_KEYDOWN, SDLK_UP);  // history
  Frame();
  EXPECT_EQ(overlay.input(), "Grant");
  KeyEvent(SDL_KEYDOWN, SDLK_BACKQUOTE);
  Type("`");
  // Queued in the same frame as the closing key: the "`" is dropped, yet the "q" right after it
  // must already reach the field, which kept its focus.
  Type("q");
  Frame();
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(field->text(), "q");
}

// Registers the same command as the test above, but with developerMode set it runs. The overlay is
// called directly, so the command has to run within KeyDown, without a frame.
TEST(DeveloperModeTest, CheatsRunInDeveloperMode) {
  DesktopOptions options;
  options.sound = false;
  options.developerMode = true;
  auto host = MakeHost(options);
  ASSERT_TRUE(host);
  int runs = 0;
  host->console().Register({"Grant", "a cheat", {}, true, [&](const ConsoleArgs&) { ++runs; }});
  host->consoleOverlay().Toggle();
  host->consoleOverlay().TextInput("Grant");
  host->consoleOverlay().KeyDown(Key::Enter);
  EXPECT_EQ(runs, 1);
}
