#pragma once

// The whole game's shell in the offscreen window on a profile of the test's making, driven by
// pointer events: a save file written before the menus open, or an account on a real server.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/ShellWindow.h"
#include "metagame/LocalUserData.h"
#include "platform/files/FileStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "server/ServerProcess.h"

namespace korvath::test {

class ShellViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
    ASSERT_TRUE(tables) << error;
    FileStore::SetPersistentFolder(saves.path());
  }
  void TearDown() override {
    shell.reset();
    host.reset();
    server.reset();
  }

  // The menus offline on this save.
  void OpenOffline(const LocalUserData& save) {
    std::ofstream(saves.path() / "user.dat", std::ios::binary) << save.Write();
    Open("");
  }
  // The menus on a real server, with a new account of this name logged in.
  void OpenOnline(const std::string& name) {
    server = std::make_unique<ServerProcess>();
    Open("http://127.0.0.1:" + std::to_string(server->Port()));
    WaitFor([this] { return TopTitle() == "Log In?"; });
    Press("Register/Login");
    Press("Register");
    Dialog* form = TopDialog();
    ASSERT_TRUE(form);
    form->input1->SetText(name + "@example.com");
    form->input2->SetText(name);
    form->input3->SetText("password1");
    Press("Submit");
    WaitFor([this] { return menu().user.loaded && !TopDialog(); });
    ASSERT_TRUE(menu().user.loaded);
  }
  void Open(const std::string& serverAddress) {
    DesktopOptions options;
    options.sound = false;
    host = MakeHost(options);
    ASSERT_TRUE(host);
    shell = std::make_unique<ShellWindow>(*host, *tables, serverAddress);
    Frames(3);
  }
  LocalUserData SavedProfile() {
    std::ifstream in(saves.path() / "user.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<LocalUserData> read = LocalUserData::Read(bytes, error);
    EXPECT_TRUE(read) << error;
    return read.value_or(LocalUserData{});
  }

  MainMenuManager& menu() { return shell->menu(); }
  void Frames(int count = 1, double dt = 1.0 / 30) {
    for (int i = 0; i < count; ++i) host->RunFrame(dt);
  }
  // Frames until done, giving a server the time to answer.
  void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      Frames(1);
      SDL_Delay(5);
    }
  }

  // A press and release at the middle of the object, as the mouse makes them.
  void Click(SceneObject* object) {
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->activeInHierarchy()) << object->name();
    Vec2 corners[4];
    object->GetWorldCorners(corners);
    Vec2 at = Canvas::WorldToScreen(host->runtime(), (corners[0] + corners[2]) / 2);
    int x = static_cast<int>(at.x), y = static_cast<int>(720 - at.y);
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
  template <class T>
  void Click(const Ref<T>& component) {
    ASSERT_TRUE(component);
    Click(&component->gameObject());
  }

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
  std::string TopText() {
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

  // Whether the widget is drawn on screen now.
  bool Drawn(const Graphic* graphic) {
    CanvasDrawList drawn;
    drawn.Build(host->runtime());
    for (const DrawItem& item : drawn.items())
      if (item.graphic == graphic) return true;
    return false;
  }
  // The screen as a PNG in $KORVATH_SCREENSHOTS, or in the test's folder.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KORVATH_SCREENSHOTS");
    std::filesystem::path folder = dir ? std::filesystem::path(dir) : std::filesystem::path("view-pictures");
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(host->SaveScreenshot(folder / name, error)) << error;
  }

  TempDir saves;
  std::optional<MatchTables> tables;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<ShellWindow> shell;
};

}  // namespace korvath::test
