#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/BackendConnection.h"
#include "app/HeadlessMatch.h"
#include "app/TutorialDriver.h"
#include "platform/files/FileStore.h"
#include "scene/TutorialMatch.h"
#include "scripted/TutorialManager.h"
#include "shell/MainMenuManager.h"
#include "tests/SourceTables.h"
#include "tests/platform/TempFolder.h"

namespace korvath::tutorialtest {

// The save folder of one test: every profile a test plays with starts there as a new player.
class SaveFolder {
 public:
  SaveFolder() { FileStore::SetPersistentFolder(folder_.path()); }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

// A tutorial's scene before its match starts: the manager, the menu's profile and the backend
// client, offline.
class TutorialScene {
 public:
  explicit TutorialScene(const std::string& tutorialID = "basicsMerged") {
    TutorialMatch::Options options;
    options.tutorialID = tutorialID;
    options.tables = test::SourceTablesOrEmpty().cardsAndRivals;
    options.botNamesTable = test::SourceTablesOrEmpty().botNames;
    match = std::make_unique<TutorialMatch>(host.runtime(), sprites, std::move(options));
    backend = std::make_unique<BackendConnection>(host.runtime(), "");
  }
  ~TutorialScene() {
    backend.reset();
    match.reset();
  }

  TutorialManager& manager() const { return *TutorialManager::instance; }
  User& user() const { return MainMenuManager::instance->user; }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      host.clock().Advance(1);
      host.runtime().Tick(1);
    }
  }

  HeadlessHost host;
  SpriteRegistry sprites;
  std::unique_ptr<TutorialMatch> match;
  std::unique_ptr<BackendConnection> backend;
};

}  // namespace korvath::tutorialtest
