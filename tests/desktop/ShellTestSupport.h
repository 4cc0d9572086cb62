#pragma once

// The game's shell in the offscreen window for tests that drive it as a player does: pointer and
// key events, the open dialog's buttons, pictures of the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "app/AutoSeats.h"
#include "app/ShellWindow.h"
#include "app/TutorialDriver.h"
#include "app/WindowMatch.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/QuestsDialog.h"
#include "metagame/QuestsView.h"
#include "platform/files/FileStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "presentation/IconInText.h"
#include "scene/MenuScene.h"
#include "scripted/TutorialDialog.h"
#include "scripted/TutorialManager.h"
#include "scripted/TutorialScreen.h"
#include "server/ServerProcess.h"
#include "tests/SourceTables.h"

namespace korvath::test {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prepare();
    Open();
  }
  // The tables and a save folder of the test's own, before the window opens.
  void Prepare() {
    tables = test::SourceTables();
    ASSERT_TRUE(tables);
    FileStore::SetPersistentFolder(saves.path());
  }
  void TearDown() override {
    Close();
    server.reset();
  }

  // The menus; with settle, the pop-ups a start shows are put away first.
  void Open(const std::string& server = "", bool settle = true) {
    QuestsView::lastSeenQuestsStateKey.clear();  // a new run of the game has seen no quests
    DesktopOptions options;
    options.sound = false;
    options.developerMode = developerMode;
    options.width = windowSize.x;
    options.height = windowSize.y;
    host = MakeHost(options);
    ASSERT_TRUE(host);
    shell = std::make_unique<ShellWindow>(*host, *tables, server);
    online_ = !server.empty();
    Frames(3);
    if (settle) DismissPopUps();
  }
  void Close() {
    shell.reset();
    host.reset();
  }
  // The menus on a korvath-server of the test's own, started here.
  void OpenOnServer(bool settle = true) {
    server = std::make_unique<ServerProcess>();
    Open("http://127.0.0.1:" + std::to_string(server->Port()), settle);
  }
  void Frames(int count = 1, double dt = 1.0 / 30) {
    for (int i = 0; i < count; ++i) host->RunFrame(dt);
  }
  MainMenuManager& menu() { return shell->menu(); }
  // A match against the computer ("Normal" or "Hard") from the menus, the loadout as it stands;
  // whether it started.
  bool StartComputerMatch(const std::string& difficulty) {
    Click(MenuScene::PLAY);
    Press("vs Computer");
    Press(difficulty);
    Click("PlayLoadout");
    Frames(3);
    return shell->inMatch();
  }
  User& user() { return menu().user; }

  // A press and release at the middle of the object, as the mouse makes them.
  void Click(SceneObject* object) {
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->activeInHierarchy()) << object->name();
    Vec2 corners[4];
    object->GetWorldCorners(corners);
    Vec2 at = Canvas::WorldToScreen(host->runtime(), (corners[0] + corners[2]) / 2);
    // The screen is the 1280×720 picture, scaled to the window.
    int x = static_cast<int>(at.x * windowSize.x / 1280);
    int y = static_cast<int>((720 - at.y) * windowSize.y / 720);
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) PushMouse(type, x, y);
    Frames(2);
  }
  void Click(const std::string& name) { Click(host->runtime().Find(name)); }
  template <class T>
  void Click(const Ref<T>& component) {
    ASSERT_TRUE(component);
    Click(&component->gameObject());
  }
  // The child of parent with that name, at any depth (active or not).
  static SceneObject* Named(SceneObject& parent, const std::string& name) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
      SceneObject* child = parent.GetChild(i);
      if (child->name() == name) return child;
      if (SceneObject* deeper = Named(*child, name)) return deeper;
    }
    return nullptr;
  }
  // The object's rect on the screen (y up).
  Rect ScreenRect(SceneObject& object) {
    Vec2 corners[4];
    object.GetWorldCorners(corners);
    Vec2 low = Canvas::WorldToScreen(host->runtime(), corners[0]), high = low;
    for (const Vec2& corner : corners) {
      Vec2 at = Canvas::WorldToScreen(host->runtime(), corner);
      low = {std::min(low.x, at.x), std::min(low.y, at.y)};
      high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  }
  // Whether the graphic is drawn on the screen of this frame (shown, not clipped away).
  bool Drawn(const Graphic* graphic) {
    CanvasDrawList drawn;
    drawn.Build(host->runtime());
    return std::any_of(drawn.items().begin(), drawn.items().end(),
                       [graphic](const DrawItem& item) { return item.graphic == graphic; });
  }
  // The labels on the screen whose text does not fit: a line dropped at the bottom of the rect,
  // or a word broken between two lines.
  std::vector<std::string> CutLabels() {
    CanvasDrawList drawn;
    drawn.Build(host->runtime());
    std::vector<std::string> cut;
    for (const DrawItem& item : drawn.items()) {
      if (item.kind != GraphicKind::Text) continue;
      const Text& label = static_cast<const Text&>(*item.graphic);
      if (label.text.empty()) continue;
      const TextLayout& layout = label.layout();
      bool broken = !layout.fits();
      const std::vector<TextGlyph>& glyphs = layout.glyphs();
      for (size_t n = 1; n < layout.lines().size() && !broken; ++n) {
        const TextLine& line = layout.lines()[n];
        if (line.firstGlyph <= 0 || line.firstGlyph >= static_cast<int>(glyphs.size())) continue;
        uint32_t before = 0;  // the last character of the line above
        for (int i = line.firstGlyph - 1; i >= 0 && !before; --i) before = glyphs[static_cast<size_t>(i)].codepoint;
        const uint32_t after = glyphs[static_cast<size_t>(line.firstGlyph)].codepoint;
        auto inWord = [](uint32_t c) { return c > ' ' && c != '-' && c != '/'; };
        broken = inWord(before) && inWord(after);
      }
      if (broken) cut.push_back(label.gameObject().name() + ": " + label.text);
    }
    return cut;
  }
  // Where a drawn label's characters put ink on the screen (y up): from a little below the
  // baseline to the height of a capital, within the character's advance and the scroll view's clip.
  static std::vector<Rect> GlyphBoxes(const DrawItem& item) {
    const Text& label = static_cast<const Text&>(*item.graphic);
    std::vector<Rect> boxes;
    if (item.color.a * item.alpha < 0.05f) return boxes;  // faded out
    const TextLayout& layout = label.layout();
    const float size = static_cast<float>(layout.fontSize());
    for (const TextGlyph& glyph : layout.glyphs()) {
      if (!glyph.visible || (glyph.hasColor && glyph.color.a == 0)) continue;  // an icon's placeholder
      const float baseline = layout.lines()[static_cast<size_t>(glyph.line)].baseline;
      const Vec2 a = item.localToScreen.Apply({glyph.corners[0].x + 1, baseline - 0.2f * size});
      const Vec2 b = item.localToScreen.Apply({glyph.corners[1].x - 1, baseline + 0.72f * size});
      Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
      if (item.clipped) {
        const float x0 = std::max(box.x, item.clip.x), y0 = std::max(box.y, item.clip.y);
        const float x1 = std::min(box.x + box.width, item.clip.x + item.clip.width);
        const float y1 = std::min(box.y + box.height, item.clip.y + item.clip.height);
        if (x1 <= x0 || y1 <= y0) continue;
        box = {x0, y0, x1 - x0, y1 - y0};
      }
      boxes.push_back(box);
    }
    return boxes;
  }
  // Under root (or anywhere without one), on the screen now: two labels whose letters run into
  // each other, or an icon set in a text drawn over its letters. Copies of one label stacked on
  // purpose (a pile of cards) do not count.
  std::vector<std::string> OverlappingLabels(SceneObject* root) {
    CanvasDrawList drawn;
    drawn.Build(host->runtime());
    std::vector<std::pair<const Text*, std::vector<Rect>>> labels;
    for (const DrawItem& item : drawn.items()) {
      if (item.kind != GraphicKind::Text || (root && !item.graphic->gameObject().IsChildOf(root))) continue;
      const Text& label = static_cast<const Text&>(*item.graphic);
      if (!label.text.empty()) labels.emplace_back(&label, GlyphBoxes(item));
    }
    // More than a graze (the ink boxes are estimates): over 3 pixels each way.
    auto meet = [](const std::vector<Rect>& a, const std::vector<Rect>& b) {
      for (const Rect& x : a)
        for (const Rect& y : b)
          if (std::min(x.x + x.width, y.x + y.width) - std::max(x.x, y.x) > 3 &&
              std::min(x.y + x.height, y.y + y.height) - std::max(x.y, y.y) > 3)
            return true;
      return false;
    };
    auto said = [](const Text& label) { return label.gameObject().name() + " \"" + label.text + "\""; };
    std::vector<std::string> found;
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const Text &a = *labels[i].first, &b = *labels[j].first;
        if (a.text == b.text && a.gameObject().name() == b.gameObject().name()) continue;
        if (meet(labels[i].second, labels[j].second)) found.push_back(said(a) + " / " + said(b));
      }
    for (const auto& [label, boxes] : labels)
      if (const auto* icons = label->gameObject().GetComponent<IconInText>())
        for (const Ref<Component>& icon : icons->embeddedIcons)
          if (icon && icon->gameObject().activeInHierarchy() && meet({ScreenRect(icon->gameObject())}, boxes))
            found.push_back("an icon over " + said(*label));
    return found;
  }
  // A line typed into the developer console, opened and closed with its key.
  void Command(const std::string& line) {
    auto consoleKey = [this] {
      Key(SDLK_BACKQUOTE);
      TypeText("`");  // the text event of the same key press, which the console ignores
    };
    consoleKey();
    for (size_t at = 0; at < line.size(); at += 16) TypeText(line.substr(at, 16));
    Key(SDLK_RETURN);
    consoleKey();
  }
  void TypeText(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
    PushEvent(e);
    Frames(1);
  }
  void Key(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      PushEvent(e);
      Frames(1);
    }
    Frames(1);
  }
  // The open dialog on top of the menus or the match, if any.
  Dialog* TopDialog() {
    DialogManager* dialogs = DialogManager::instance;
    if (!dialogs) return nullptr;
    for (SceneObject* layer : {dialogs->topmostDialogsParent.Get(), dialogs->dialogsParent.Get(),
                               dialogs->topmostGameDialogsParent.Get(), dialogs->gameDialogsParent.Get()}) {
      if (!layer) continue;
      for (int i = layer->ChildCount() - 1; i >= 0; --i) {
        SceneObject* child = layer->GetChild(i);
        Dialog* dialog = child->GetComponent<Dialog>();
        if (dialog && dialog->IsAlive() && child->activeInHierarchy()) return dialog;
      }
    }
    return nullptr;
  }
  // What the dialog layers show on top (a dialog, the loadout, the quests), if anything.
  SceneObject* TopLayer() {
    DialogManager* dialogs = DialogManager::instance;
    if (!dialogs) return nullptr;
    for (SceneObject* layer : {dialogs->topmostDialogsParent.Get(), dialogs->dialogsParent.Get(),
                               dialogs->topmostGameDialogsParent.Get(), dialogs->gameDialogsParent.Get()}) {
      if (!layer) continue;
      for (int i = layer->ChildCount() - 1; i >= 0; --i)
        if (SceneObject* child = layer->GetChild(i); child->activeInHierarchy()) return child;
    }
    return nullptr;
  }
  std::string TopTitle() {
    Dialog* dialog = TopDialog();
    return dialog && dialog->titleText && dialog->titleText->gameObject().activeSelf() ? dialog->titleText->text : "";
  }
  std::string TopText() {
    Dialog* dialog = TopDialog();
    return dialog && dialog->contentText ? dialog->contentText->text : "";
  }
  // The open dialog's button with this label, if it shows one.
  Button* ButtonOf(const std::string& label) {
    Dialog* dialog = TopDialog();
    if (!dialog) return nullptr;
    for (const Ref<Button>* button : {&dialog->button1, &dialog->button2, &dialog->button3})
      if (*button && (*button)->gameObject().activeInHierarchy())
        if (Text* text = (*button)->gameObject().GetComponentInChildren<Text>(); text && text->text == label)
          return button->Get();
    return nullptr;
  }
  // Presses the open dialog's button with this label.
  void Press(const std::string& label) {
    Button* button = ButtonOf(label);
    ASSERT_TRUE(button) << "no button " << label << " in " << TopTitle();
    Click(&button->gameObject());
  }
  QuestsDialog* OpenQuestsDialog() {
    QuestsDialog* quests = QuestsDialog::Find();
    return quests && quests->gameObject().activeInHierarchy() ? quests : nullptr;
  }
  // Puts away what the pop-up chain opened, the way a player does: the welcome dialog closed,
  // the tip and the news acknowledged, the privacy policy accepted, the quests seen.
  void DismissPopUps() {
    for (int step = 0; step < 12; ++step) {
      const std::string title = TopTitle();
      if (title == "Awesome Privacy Policy") {
        Press("Accept");
      } else if (TopDialog() && (title.empty() || title == "New Game Mode!")) {
        Press("Okay");
      } else if (title == "Welcome to Korvath!" || title == "Buy Card Pack" || title == "Korvath on Steam" ||
                 title == "Feedback") {
        TopDialog()->Close();
      } else if (QuestsDialog* quests = OpenQuestsDialog()) {
        quests->Close();
      } else if (TopDialog() || !AnotherPopUpComes()) {
        return;
      } else {
        continue;
      }
      Frames(3);
    }
  }
  // Online the chain goes on as the server answers (a flag stored, then the next pop-up), however
  // few frames that took: with nothing on screen, the chain has ended only once nothing more comes.
  bool AnotherPopUpComes() {
    if (!online_) return false;
    for (int i = 0; i < 100; ++i) {
      Frames(1);
      SDL_Delay(5);
      if (TopDialog() || OpenQuestsDialog()) return true;
    }
    return false;
  }
  // Plays the match of the moment with the automatic choices and goes through what its end shows
  // as a player does (the statistics, a chest, the rewards, the quests), back to the menus.
  void PlayToTheMenus() {
    ASSERT_TRUE(shell->inMatch());
    host->runtime().CreateObject("Person")->AddComponent<AutoSeats>();
    int statisticsShown = 0;
    for (int frame = 0; frame < 30000 && shell->inMatch(); ++frame) {
      host->RunFrame(0.5);
      GameStatsDialog* statistics = shell->match()->match().statsDialog();
      if (statistics && statistics->gameObject().activeInHierarchy()) {
        if (++statisticsShown == 20) Click(statistics->buttonText->gameObject().parent());  // after its entrance
        continue;
      }
      if (frame % 10) continue;
      if (QuestsDialog* quests = OpenQuestsDialog()) {
        quests->Close();
      } else if (TopTitle() == "Choose Reward!" && !ButtonOf("Okay")) {
        if (auto* selector = TopDialog()->gameObject().GetComponentInChildren<GameRewardSelector>())
          for (const auto& chest : selector->chests)
            if (chest && chest->gameObject().activeInHierarchy()) {
              Click(&chest->gameObject());
              break;
            }
      } else if (Dialog* dialog = TopDialog()) {
        for (const Ref<Button>* button : {&dialog->button1, &dialog->button2, &dialog->button3})
          if (*button && (*button)->gameObject().activeInHierarchy()) {
            Click(&(*button)->gameObject());
            break;
          }
      }
    }
    if (shell->inMatch()) Shot("stuck-in-match.png");
    ASSERT_FALSE(shell->inMatch()) << TopTitle();
    Frames(3);
  }
  bool MainViewShown() {
    SceneObject* view = menu().views[MainMenuManager::MAIN_MENU_VIEW].Get();
    return view && view->activeInHierarchy();
  }
  void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      Frames(1);
      SDL_Delay(5);
    }
  }
  // The tutorial of that place in the Learn dialog, started there and played to its end as a
  // player following its boxes plays it: each box's button clicked, each pick and damage made,
  // the reward acknowledged; then the menus again. False when it did not end.
  bool PlayTutorial(size_t index) {
    Click(MenuScene::LEARN);
    TutorialDialog* dialog = TutorialDialog::Find();
    if (!dialog || index >= dialog->tutorialForButton.size()) return false;
    Click(&dialog->tutorialForButton[index].first->gameObject());
    WaitFor([] { return TutorialManager::instance && TutorialManager::instance->inTutorial(); });
    for (int frame = 0; frame < 20000 && TutorialManager::instance && TutorialManager::instance->inTutorial(); ++frame) {
      TutorialManager& tutorials = *TutorialManager::instance;
      // Once the script has left the match, the player only waits for its booking and reward.
      if (tutorials.HandleInput()) Click(tutorials.currentScreen()->doneButton);
      else if (tutorials.stopping && TopTitle().rfind("You earned", 0) == 0) Press("Okay");
      else if (!tutorials.stopping && GameEngine::instance) TutorialDriver::PlayOneMove(*GameEngine::instance);
      Frames(1, 0.5);
      SDL_Delay(1);  // the server's answers come in real time
    }
    WaitFor([this] { return MainViewShown(); });
    return MainViewShown();
  }
  void Fill(const std::vector<std::string>& texts) {
    Dialog* dialog = TopDialog();
    ASSERT_TRUE(dialog);
    const Ref<InputField>* fields[] = {&dialog->input1, &dialog->input2, &dialog->input3};
    for (size_t i = 0; i < texts.size(); ++i) (*fields[i])->SetText(texts[i]);
  }
  // A new account through the login dialogs, its privacy policy accepted on the way.
  void Register(const std::string& email, const std::string& name, const std::string& password) {
    WaitFor([this] { return TopTitle() == "Log In?"; });
    Press("Register/Login");
    Press("Register");
    ASSERT_EQ(TopTitle(), "Awesome Privacy Policy");
    Press("Accept");
    ASSERT_EQ(TopTitle(), "Register");
    Fill({email, name, password});
    Press("Submit");
    WaitFor([this] { return menu().user.loaded; });
    ASSERT_TRUE(menu().user.loaded);
    // A new account's starter rivals come with the merge of the device's save, after the download.
    WaitFor([this] { return !menu().user.unlockedRivals.empty(); });
    Frames(3);
  }
  void Shot(const std::string& name) {
    std::string error;
    std::filesystem::path file = std::filesystem::path(pictures) / name;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(host->SaveScreenshot(file, error)) << error;
  }

  std::string pictures = "menu-pictures";
  struct {
    int x = 1280, y = 720;
  } windowSize;  // of the window the next Open makes
  bool developerMode = false;  // of the next Open, as --dev gives it
  TempDir saves;
  const MatchTables* tables = nullptr;
  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<ShellWindow> shell;
  std::unique_ptr<ServerProcess> server;  // when opened on a server of its own
  bool online_ = false;  // opened on a server
};

}  // namespace korvath::test
