/*
 * Gives profile tests a menu scene with the real card and rival tables, a temporary save folder
 * and a backend that answers from a script. A request sent through ProfileBackend::instance
 * reaches the fake, which logs it as text and either finishes it at once or holds it until Answer
 * is called. Finishing changes the user first and runs the completion afterwards. The fake points
 * at the menu's own user, so the test, the managers and the backend all see one profile.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cards/GameData.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "metagame/ProfileBackend.h"
#include "platform/console/DevConsole.h"
#include "platform/files/FileStore.h"
#include "services/MetricsManager.h"
#include "tests/platform/TempFolder.h"
#include "tests/presentation/PresentationScene.h"

namespace korvath::profiletest {

// Binary mode keeps the save's bytes as they are on disk. A file that cannot be opened gives an
// empty string, not an error.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The backend client as the profile sees it: records every request, answers at once or when
// told, and on success brings the profile up to date as the backend's answer would.
class FakeBackend : public ProfileBackend {
 public:
  // One entry per request in call order, with the arguments written into the text. Tests compare
  // these strings or their beginnings, so changing a format changes what they must expect.
  std::vector<std::string> sent;
  bool answerAtOnce = true;
  bool succeed = true;
  // Runs parallel to apply_: the same index in both belongs to the same request, so the two must
  // grow and shrink together.
  std::vector<Completion> pending;
  std::function<void(bool)> lastCompletion;

  // Answers the oldest waiting request.
  void Answer(bool success) {
    // The assertion leaves the method, so an empty queue fails the test before front() is reached.
    ASSERT_FALSE(pending.empty());
    // A copy is needed because the erase below destroys the stored completion. A request sent from
    // inside the completion is added at the end of both lists, so they still line up once the
    // front of apply_ is removed.
    Completion done = pending.front();
    pending.erase(pending.begin());
    Finish(done, success, apply_.front());
    apply_.erase(apply_.begin());
  }

  void SetTutorialCompleted(const std::string& id, Completion done) override {
    // The id is captured by value because the change may be applied long after this call has
    // returned.
    Send("SetTutorialCompleted(" + id + ")", done, [id](User& u) { u.tutorialsCompleted.push_back(id); });
  }
  void AddFlag(const std::string& flag, Completion done, bool triggerOfflineError) override {
    Send("AddFlag(" + flag + "," + (triggerOfflineError ? "true" : "false") + ")", done,
         [flag](User& u) { u.flags.push_back(flag); });
  }
  void SetRivalData(const std::string& id, const User::RivalData& data, int science, Completion done,
                    bool doNotUpdate, bool doNotNotify) override {
    // Only the experience reaches the profile. The science and both switches can be checked in the
    // logged text alone.
    Send("SetRivalData(" + id + "," + std::to_string(data.xp) + "," + std::to_string(science) + "," +
             (doNotUpdate ? "true" : "false") + "," + (doNotNotify ? "true" : "false") + ")",
         done, [id, data](User& u) { u.GetRivalData(id).xp = data.xp; });
  }
  void SetCurrentQuests(const std::vector<User::QuestData>& quests, const std::optional<std::string>&,
                        std::optional<int> time, std::optional<int> dismiss, Completion done) override {
    // Missing times are logged as -1, so three quests without either time give
    // "SetCurrentQuests(3,-1,-1)". The quest list itself is not written to the user.
    Send("SetCurrentQuests(" + std::to_string(quests.size()) + "," + std::to_string(time.value_or(-1)) + "," +
             std::to_string(dismiss.value_or(-1)) + ")",
         done, [](User&) {});
  }
  void OfflineMergeMatch(const OfflineMatch& match, Completion done) override {
    Send("OfflineMergeMatch(" + std::to_string(match.gameType) + "," + match.result + ")", done, [](User&) {});
  }
  void OfflineMergeCurrencies(int coins, int packs, Completion done) override {
    // Amounts are added to what the user holds: 10 coins and a merge of 5 give 15. This is the
    // only answer of the fake that raises serverSaveCount.
    Send("OfflineMergeCurrencies(" + std::to_string(coins) + "," + std::to_string(packs) + ")", done, [=](User& u) {
      u.SetCoins(u.coins() + coins);
      u.cardPacks += packs;
      ++u.serverSaveCount;
    });
  }
  void OfflineMergeUnlockedCards(const std::vector<std::string>& cards, Completion done) override {
    std::string list;
    for (const auto& c : cards) list += (list.empty() ? "" : ",") + c;
    Send("OfflineMergeUnlockedCards(" + list + ")", done, [cards](User& u) {
      std::vector<std::string> all = u.unlockedCards();
      all.insert(all.end(), cards.begin(), cards.end());
      u.SetUnlockedCards(all);
    });
  }
  void OfflineMergeCompletedIntroQuests(const std::vector<std::string>& ids, Completion done) override {
    Send("OfflineMergeCompletedIntroQuests(" + std::to_string(ids.size()) + ")", done, [ids](User& u) {
      u.completedIntroQuests.insert(u.completedIntroQuests.end(), ids.begin(), ids.end());
    });
  }
  void OfflineMergeOwnedCampaigns(const std::string& id, int parts, int completed, int claimed, Completion done) override {
    // Replaces the whole campaign record, where the currency and game merges add to the old
    // values.
    Send("OfflineMergeOwnedCampaigns(" + id + ")", done,
         [=](User& u) { *u.GetOwnedCampaignDataByID(id, true) = {id, parts, completed, claimed}; });
  }
  void OfflineMergeCompletedGames(int games, Completion done) override {
    Send("OfflineMergeCompletedGames(" + std::to_string(games) + ")", done, [games](User& u) { u.completedSoloGames += games; });
  }

  User* user = nullptr;

 private:
  // The request is logged before it is answered, so one sent from its completion is listed after
  // it.
  void Send(std::string what, Completion done, std::function<void(User&)> apply) {
    sent.push_back(std::move(what));
    if (answerAtOnce) {
      Finish(done, succeed, apply);
    } else {
      pending.push_back(done);
      apply_.push_back(apply);
    }
  }
  // The completion finds the profile already updated. On failure the profile stays as it was, but
  // the completion still runs with false.
  void Finish(const Completion& done, bool success, const std::function<void(User&)>& apply) {
    if (success && user) apply(*user);
    if (done) done(success);
  }

  std::vector<std::function<void(User&)>> apply_;
};

// The menu scene with the profile's managers, the real tables, a save folder of its own and a
// developer console.
class ProfileScene : public presentationtest::PresentationScene {
 public:
  TempFolder folder;
  DevConsole console;
  FakeBackend backend;
  GameData* data = nullptr;
  MetagameManager* metagame = nullptr;
  MetricsManager* metrics = nullptr;
  LocalStorageManager* storage = nullptr;

  // The save folder and console are set before any component exists, and the backend is in place
  // before the first frame, so nothing the managers do in that frame misses them.
  ProfileScene() {
    FileStore::SetPersistentFolder(folder.path());
    DevConsole::SetCurrent(&console);
    SceneObject* managers = rt.CreateObject("Profile");
    data = managers->AddComponent<GameData>();
    const std::filesystem::path dir(KORVATH_SOURCE_DATA_DIR);
    data->tables =
        std::make_shared<const GameTables>(GameTables::Read(ReadText(dir / "cards.csv"), ReadText(dir / "rivals.csv")));
    metagame = managers->AddComponent<MetagameManager>();
    metrics = managers->AddComponent<MetricsManager>();
    storage = managers->AddComponent<LocalStorageManager>();
    backend.user = &user();
    ProfileBackend::instance = &backend;
    host.RunFrame();
  }
  // Both pointers lead to members of this scene and must be cleared before those members are
  // destroyed.
  ~ProfileScene() {
    ProfileBackend::instance = nullptr;
    DevConsole::SetCurrent(nullptr);
  }

  User& user() { return menu->user; }
  std::filesystem::path SavePath() const { return folder.path() / "user.dat"; }
  bool HasSave() const { return std::filesystem::exists(SavePath()); }
  std::string SaveBytes() const { return ReadText(SavePath()); }
  void WriteSave(const LocalUserData& d) const { folder.Touch("user.dat", d.Write()); }
  // An unreadable save is recorded as a failure with the reader's error, and default data is
  // returned so that the test can continue.
  LocalUserData ReadSave() const {
    std::string error;
    std::optional<LocalUserData> d = LocalUserData::Read(SaveBytes(), error);
    EXPECT_TRUE(d) << error;
    return d.value_or(LocalUserData{});
  }
  // Dialogs open with this title.
  std::vector<Dialog*> DialogsTitled(const std::string& title) {
    std::vector<Dialog*> found;
    for (Dialog* d : rt.root().GetComponentsInChildren<Dialog>())
      if (d->titleText && d->titleText->gameObject().activeSelf() && d->titleText->text == title) found.push_back(d);
    return found;
  }
  int SavingDialogs() {
    int n = 0;
    // Compares only the start of the text, so a message that continues after these words is
    // counted too.
    for (Dialog* d : rt.root().GetComponentsInChildren<Dialog>())
      if (d->contentText && d->contentText->text.rfind("Saving offline progress...", 0) == 0) ++n;
    return n;
  }
};

}  // namespace korvath::profiletest
