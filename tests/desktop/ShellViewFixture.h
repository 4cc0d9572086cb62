#pragma once

// The whole game's shell in the offscreen window on a profile of the test's making, driven by
// pointer events: a save file written before the menus open, or an account on a real server.
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "ShellTestSupport.h"
#include "metagame/LocalUserData.h"

namespace korvath::test {

// The menus on a save of the test's own or on a real server with a new account, for the views.
class ShellViewTest : public ShellTest {
 protected:
  ShellViewTest() { pictures = "view-pictures"; }
  void SetUp() override { Prepare(); }

  // The menus offline on this save.
  void OpenOffline(const LocalUserData& save) {
    std::ofstream(saves.path() / "user.dat", std::ios::binary) << save.Write();
    Open("");
  }
  // The menus on a real server, with a new account of this name logged in.
  void OpenOnline(const std::string& name) {
    OpenOnServer();
    Register(name + "@example.com", name, "password1");
    DismissPopUps();  // a new account's welcome
  }
  LocalUserData SavedProfile() {
    std::ifstream in(saves.path() / "user.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<LocalUserData> read = LocalUserData::Read(bytes, error);
    EXPECT_TRUE(read) << error;
    return read.value_or(LocalUserData{});
  }
};

}  // namespace korvath::test
