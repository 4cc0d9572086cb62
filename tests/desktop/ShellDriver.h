#pragma once

// The game's window offscreen on the menus, driven as a player drives it: mouse clicks at the
// middle of an object, frames, the dialog on top and its buttons, and pictures of the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/ShellWindow.h"
#include "platform/files/FileStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"

namespace korvath::test {

class ShellDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
    ASSERT_TRUE(tables) << error;
    FileStore::SetPersistentFolder(saves.path());
  }
  void TearDown() override { Close(); }

  void Open(const std::string& server = "") {
    DesktopOptions options;
    options.sound = false;
    host = MakeHost(options);
    ASSERT_TRUE(host);
    shell = std::make_unique<ShellWindow>(*host, *tables, server);
    Frames(3);
  }
  void Close() {
    shell.reset();
    host.reset();
  }
  void Frames(int count = 1, double dt = 1.0 / 30) {
    for (int i = 0; i < count; ++i) host->RunFrame(dt);
  }
  void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      Frames(1);
      SDL_Delay(5);
    }
  }
  MainMenuManager& menu() { return shell->menu(); }
  User& user() { return menu().user; }

  // A press and release at the middle of the object, as the mouse makes them.
  void Click(SceneObject* object) {
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->activeInHierarchy()) << object->name();
    Vec2 corners[4];
    object->GetWorldCorners(corners);
    Vec2 at = Canvas::WorldToScreen(host->runtime(), (corners[0] + corners[2]) / 2);
    const int x = static_cast<int>(at.x), y = static_cast<int>(720 - at.y);
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
      } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
      }
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Frames(2);
  }
  void Click(const std::string& name) { Click(host->runtime().Find(name)); }
  // The child of parent with that name, at any depth (active or not).
  static SceneObject* Named(SceneObject& parent, const std::string& name) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
      SceneObject* child = parent.GetChild(i);
      if (child->name() == name) return child;
      if (SceneObject* deeper = Named(*child, name)) return deeper;
    }
    return nullptr;
  }

  // Whether the graphic is drawn on the screen of this frame (shown, not clipped away).
  bool Drawn(const Graphic* graphic) {
    CanvasDrawList drawn;
    drawn.Build(host->runtime());
    return std::any_of(drawn.items().begin(), drawn.items().end(),
                       [graphic](const DrawItem& item) { return item.graphic == graphic; });
  }

  // The open dialog on top of the menus, if any.
  Dialog* TopDialog() {
    DialogManager* dialogs = DialogManager::instance;
    if (!dialogs) return nullptr;
    for (SceneObject* layer : {dialogs->topmostDialogsParent.Get(), dialogs->dialogsParent.Get()}) {
      if (!layer) continue;
      for (int i = layer->ChildCount() - 1; i >= 0; --i) {
        SceneObject* child = layer->GetChild(i);
        Dialog* dialog = child->GetComponent<Dialog>();
        if (dialog && dialog->IsAlive() && child->activeInHierarchy()) return dialog;
      }
    }
    return nullptr;
  }
  std::string TopTitle() {
    Dialog* dialog = TopDialog();
    return dialog && dialog->titleText ? dialog->titleText->text : "";
  }
  std::string TopContent() {
    Dialog* dialog = TopDialog();
    return dialog && dialog->contentText ? dialog->contentText->text : "";
  }
  // Presses the open dialog's button with this label.
  void Press(const std::string& label) {
    Dialog* dialog = TopDialog();
    ASSERT_TRUE(dialog) << "no dialog for " << label;
    for (const Ref<Button>* button : {&dialog->button1, &dialog->button2, &dialog->button3})
      if (*button && (*button)->gameObject().activeInHierarchy())
        if (Text* text = (*button)->gameObject().GetComponentInChildren<Text>(); text && text->text == label)
          return Click(&(*button)->gameObject());
    FAIL() << "no button " << label << " in " << TopTitle();
  }
  // The picture of the screen, kept in the test's folder and in $KORVATH_SCREENSHOTS when set.
  void Shot(const std::string& name) {
    std::string error;
    std::filesystem::path file = std::filesystem::path("collection-pictures") / name;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(host->SaveScreenshot(file, error)) << error;
    if (const char* dir = std::getenv("KORVATH_SCREENSHOTS"))
      std::filesystem::copy_file(file, std::filesystem::path(dir) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  TempDir saves;
  std::optional<MatchTables> tables;
  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<ShellWindow> shell;
};

}  // namespace korvath::test
