// The menu controller's developer-console commands. They reach whichever controller the scene of
// the moment holds; those that grant anything are cheats, run only in developer mode.
#include "engine/GameEngine.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestCard.h"
#include "metagame/QuestManager.h"
#include "metagame/QuestsDialog.h"
#include "metagame/QuestsView.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "scripted/Tutorial.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

// A command that runs an operation of the controller of the moment.
ConsoleCommand On(std::string name, std::string description, bool cheat, void (MainMenuManager::*call)()) {
  // The controller is looked up on each run instead of being captured at registration, so a
  // command keeps working after a scene change and does nothing while no controller exists.
  return {std::move(name), std::move(description), {}, cheat, [call](const ConsoleArgs&) {
            if (MainMenuManager* menu = MainMenuManager::instance) (menu->*call)();
          }};
}

}  // namespace

void MainMenuManager::RegisterConsoleCommands() {
  DevConsole* console = DevConsole::Current();
  // One name stands for the whole set: the commands are registered together, so finding AIOnly
  // means that a former controller has already added them. A new command belongs below this test,
  // or it would be registered again with each controller.
  if (!console || console->Has("AIOnly")) return;
  console->Register(On("PrintQuestStatus", "the quests' state key in the log", false, &MainMenuManager::PrintQuestStatus));
  console->Register(On("ShowRatingsDialog", "the rating prompt now", false, &MainMenuManager::ShowRatingsDialog));
  console->Register({"ShowMarketingDialog", "the edition promotion now", {ConsoleArg::Bool("mobile", false)}, false,
                     [](const ConsoleArgs& args) {
                       // Captures nothing and reads the static instance, for the same reason as
                       // On; commands with arguments can't go through On, which takes only
                       // operations without parameters.
                       if (instance) instance->ShowMarketingDialog(args.Bool("mobile"));
                     }});
  console->Register({"CheckAndShowGDPRDialog", "the privacy policy check", {ConsoleArg::Bool("preRegister", false)},
                     false, [](const ConsoleArgs& args) {
                       if (instance) instance->CheckAndShowGDPRDialog(args.Bool("preRegister"));
                     }});
  console->Register(On("DisconnectLocalPlayer", "drops the room connection of a match", false,
                       &MainMenuManager::DisconnectLocalPlayer));
  console->Register(On("AIOnly", "a match with the computer in both seats", false, &MainMenuManager::AIOnly));
  console->Register(On("FromReplay", "plays the last match of the run again", false, &MainMenuManager::FromReplay));
  console->Register(On("AddCardPackOnClientCheat", "one more card pack on this device only", true,
                       &MainMenuManager::AddCardPackOnClientCheat));
  console->Register(On("ShowPlavoraLoginDialog", "the portal login by user id and auth token", false,
                       &MainMenuManager::ShowPlavoraLoginDialog));
  console->Register(On("CompleteNextTutorial", "books the next tutorial as completed", true,
                       &MainMenuManager::CompleteNextTutorial));
  console->Register(On("ClaimQuestCheat", "claims the first quest of the quests dialog", true,
                       &MainMenuManager::ClaimQuestCheat));
  console->Register(On("ResetQuestTimers", "the quest timers as if a day had passed", true,
                       &MainMenuManager::ResetQuestTimers));
}

void MainMenuManager::PrintQuestStatus() {
  if (QuestManager::instance) Log::Debug(QuestManager::instance->GetCurrentStateKey());
}

void MainMenuManager::DisconnectLocalPlayer() {
  if (roomMatchmaker) roomMatchmaker->Disconnect();
}

void MainMenuManager::AddCardPackOnClientCheat() {
  // Raises only the count in memory and redraws; no request goes to the backend from here.
  ++user.cardPacks;
  RefreshUI();
}

void MainMenuManager::CompleteNextTutorial() {
  // There is no next tutorial once all are done, and then nothing is sent. The answer is ignored.
  if (Tutorial* next = user.GetNextTutorialToComplete(); next && BackendClient::instance)
    BackendClient::instance->SetTutorialCompleted(next->id, [](bool) {});
}

void MainMenuManager::ClaimQuestCheat() {
  QuestsDialog::Show(nullptr);
  QuestsDialog* quests = QuestsDialog::Find();
  QuestsView* view = quests ? quests->questsView.Get() : nullptr;
  // Fires the click listeners of the first card's claim button, so the claim takes the same path
  // as a player's click. The dialog has to be shown first, since the cards are reached through it;
  // an empty list or a missing button ends the command quietly.
  if (view && !view->questCards.empty() && view->questCards.front())
    if (Button* claim = view->questCards.front()->claimButton.Get()) claim->onClick.Invoke();
}

void MainMenuManager::ResetQuestTimers() {
  const int now = static_cast<int>(GameEngine::UnixTimestamp(true));
  // Puts the last refill exactly one interval back, so that a full interval has passed by now.
  user.lastQuestTime = now - MetagameManager::questRefillInterval;
  // 86400 seconds are one day: at 1000000 the last dismissal becomes 913600.
  user.lastQuestDismissTime = now - 86400;
  // Hands both changed times to the quest manager to be saved; without one they change in memory
  // only.
  if (QuestManager::instance)
    QuestManager::instance->SaveCurrentQuests(std::nullopt, user.lastQuestTime, user.lastQuestDismissTime, nullptr);
}

// The web edition's manual portal login; the desktop edition has no portal to hand it to.
void MainMenuManager::ShowPlavoraLoginDialog() {
  // One login dialog at a time: the reference is set below and emptied when the dialog closes.
  if (_plavoraManualLoginDialog || !DialogManager::instance) return;
  if (settingsDialog) settingsDialog->SetActive(false);
  _plavoraManualLoginDialog = DialogManager::instance->Show(
      "Plavora Login", "Enter user id and auth token", std::nullopt, "Submit", "UserID", "AuthToken", nullptr, false,
      [this](Dialog* closed) {
        // Emptied before the login is tried, so that the handler finds no dialog in the way if it
        // has to ask again.
        _plavoraManualLoginDialog = nullptr;
        // Only Submit hands the two fields on, the user id first and the token second; closing the
        // dialog otherwise drops them.
        if (closed->button2Pressed) HandlePlavoraAuthentication(closed->input1->text(), closed->input2->text());
      });
}

}  // namespace korvath
