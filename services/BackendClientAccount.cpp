// The account download, the version check and the account operations of the backend client.
#include <algorithm>

#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "metagame/LocalStorageManager.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "presentation/DialogManager.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

using nlohmann::json;

namespace {

// Does nothing when the scene has no metrics manager, so callers need no test.
void Metric(const std::string& category, int value, const std::string& sc = "") {
  if (MetricsManager::instance) MetricsManager::instance->LogUserMetric(category, value, sc, "");
}

}  // namespace

// ---- the account download ----------------------------------------------------------------------

void BackendClient::RefreshAccountDetails(Callback onComplete) {
  // Offline the callback gets false at once and the profile stays as it is.
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  Log::Debug("BackendClient RefreshAccountDetails send request");
  // The download does not pass through SendEvent, so its save count is not handled there;
  // ApplyAccount takes it from the answer itself.
  backend->AccountDetails(WhileAlive([this, onComplete](const BackendResponse& response) {
    if (response.hasErrors) {
      Log::Debug("BackendClient RefreshAccountDetails received response WITH ERRORS");
      // Retry starts the whole download again with the same callback. Going offline or closing the
      // error dialog ends it with false, so the caller hears the outcome once the player has
      // chosen.
      HandleGSError(
          "Error getting account details", response.errors, true, [this, onComplete] { RefreshAccountDetails(onComplete); },
          [onComplete] {
            if (onComplete) onComplete(false);
          },
          [onComplete] {
            if (onComplete) onComplete(false);
          });
      return;
    }
    ApplyAccount(response, onComplete);
  }));
}

void BackendClient::ApplyAccount(const BackendResponse& response, const Callback& onComplete) {
  const json& data = response.scriptData;
  // This comes before the tests below, so the update notice also appears when the account is
  // prohibited or there is no user to fill.
  ProcessVersionCheckResponse(data);
  if (data.contains("prohibited")) {
    std::vector<std::string> notice = ReadStrings(data, "prohibited");
    // The list is padded to two entries so that title and text can be read without a test: one
    // string "Closed" becomes "Closed" and "". Longer lists keep their length.
    notice.resize(std::max<size_t>(notice.size(), 2));
    if (DialogManager::instance) {
      // The button's handler holds the runtime rather than this client, so it does not reach
      // through the client when the player quits.
      Runtime* rt = &runtime();
      Dialog* dialog = DialogManager::instance->Show(notice[0], notice[1], std::nullopt, "Quit", std::nullopt, false,
                                                     [rt](Dialog* closed) {
                                                       if (closed->button2Pressed) rt->Quit();
                                                     });
      dialog->MoveToTopmost();
    }
    // The padding stops at two, so a third entry is there only if the server sent one. It goes
    // along as the metric's detail.
    if (notice.size() >= 3) Metric("Prohibited", 1, notice[2]);
    // Nothing of the account is applied; the mended frame still reports the download as failed.
    if (onComplete) onComplete(false);
    return;
  }
  User* profile = user();
  if (!profile) {
    if (onComplete) onComplete(false);
    return;
  }
  Log::Debug("BackendClient RefreshAccountDetails received response with no errors");
  User& u = *profile;
  // The display name changes only when the answer has the key; an answer without it leaves the
  // name already held.
  if (response.fields.contains("displayName")) u.displayName = ReadString(response.fields, "displayName");
  // From here a number, list or flag absent from the answer is reset to 0, empty or false, so the
  // answer has to describe the whole account and not just changes. Coins are read from the
  // response's fields, the other currencies from its script data.
  u.SetCoinsWithoutSavingLocally(ReadInt(response.fields, "currency1").value_or(0));
  u.science = ReadInt(data, "science").value_or(0);
  u.cardPacks = ReadInt(data, "cardPacks").value_or(0);
  u.packsSinceEpic = ReadInt(data, "packsSinceEpic").value_or(0);
  u.SetUnlockedCardsWithoutSavingLocally(ReadStrings(data, "unlockedCards"));
  u.flags = ReadStrings(data, "flags");
  // The default for keepUnsavedPins applies, so the server's list also replaces pins changed here
  // and not yet booked.
  UpdateUserUnlockedRivals(data.value("unlockedRivals", json::array()));
  UpdateUserCurrentQuests(data.value("currentQuests", json::array()));
  u.completedIntroQuests = ReadStrings(data, "completedIntroQuests");
  u.tutorialsCompleted = ReadStrings(data, "tutorialsCompleted");
  u.created = ReadInt(data, "created").value_or(0);
  u.lastQuestTime = ReadInt(data, "lastQuestTime").value_or(0);
  u.lastQuestDismissTime = ReadInt(data, "lastQuestDismissTime").value_or(0);
  u.lastMonthlyStatsRewardTime = ReadInt(data, "lastMonthlyStatsRewardTime").value_or(0);
  // Unlike the lists above, a missing "ownedCampaigns" leaves the profile's campaigns as they are.
  // The false keeps this step from saving the half-filled profile.
  UpdateUserOwnedCampaigns(data, false);
  u.completedMPGames = ReadInt(data, "completedMPGames").value_or(0);
  u.completedSoloGames = ReadInt(data, "completedSoloGames").value_or(0);
  u.customEmotes = ReadStrings(data, "customEmotes");
  u.admin = ReadBool(data, "admin").value_or(false);
  // The count is taken as it comes, even when lower, because the profile now holds exactly the
  // state it belongs to: with 9 held and 7 received it becomes 7. In SendEvent it only rises.
  if (auto saves = ReadInt(data, "serverSaveCount")) {
    u.serverSaveCount = *saves;
    Log::Debug("received server save count " + std::to_string(*saves));
  }
  // Set before the refresh, so the menu is redrawn from a profile already marked as loaded.
  u.loaded = true;
  Refresh();

  // The time is read as 64 bits instead of through ReadInt, which would hold it to the int range.
  // The same line is logged before and after the clock is set, which shows how far it moved.
  if (auto now = data.find("now"); now != data.end() && now->is_number_integer()) {
    Log::Debug("NOW" + std::to_string(now->get<int64_t>()) + " " + std::to_string(GameEngine::UnixTimestamp(true)));
    GameEngine::SetServerTime(now->get<int64_t>());
    Log::Debug("NOW" + std::to_string(now->get<int64_t>()) + " " + std::to_string(GameEngine::UnixTimestamp(true)));
  }
  // The server's matchmaking wait before a computer opponent.
  if (auto aiTime = ReadInt(data, "aiTime")) RoomMatchmaker::secondsBeforeFake = static_cast<float>(std::max(0, *aiTime));
  std::vector<std::string> vendors = ReadStrings(data, "vendors");
  const std::string vendor = MainMenuManager::GetVendor();
  AnalyticsClient::setUserProperty("vendor", vendor);
  // The label is sent only while the account's list lacks it. If that upload fails, the next
  // download finds it missing again and sends it again.
  if (std::find(vendors.begin(), vendors.end(), vendor) == vendors.end()) AddVendor(vendor);
  // A registration goes before a return. A new account can have both marks, one from Login and one
  // from OnAuthenticated, and is then logged as a registration alone.
  if (MetricsManager* metrics = MetricsManager::instance) {
    if (_logUserRegistration)
      metrics->LogUserRegistration();
    else if (_logUserReturn)
      metrics->LogUserReturn(true);
  }
  // Both marks are cleared even without a metrics manager, so a later download in the same login
  // does not log them again.
  _logUserRegistration = _logUserReturn = false;
  UpdateUserStatsOnClient(data, "current");
  UpdateAllianceData(data);
  // The offline progress is merged last, since the assignments above would overwrite it if it came
  // earlier. The callback follows, so the caller sees the profile after this call.
  if (LocalStorageManager::instance) LocalStorageManager::instance->MergeOfflineDataIntoUser(u);
  if (onComplete) onComplete(true);
}

void BackendClient::ProcessVersionCheckResponse(const json& scriptData) {
  if (Offline()) return;
  std::optional<int> minimum = ReadInt(scriptData, "MinimumAPIVersion");
  // The version equal to the minimum is still accepted: with API_VERSION 7 a minimum of 7 passes
  // and 8 brings up the dialog. An answer without the key asks for nothing.
  if (!minimum || *minimum <= API_VERSION || !DialogManager::instance) return;
  Dialog* dialog = DialogManager::instance->Show(
      "Game Update Required",
      "This version of the game is no longer compatible with recent changes.  Please update Korvath to continue "
      "playing online.",
      "Play Offline", "Update Game", std::nullopt, false, [](Dialog* closed) {
        // The dialog is set to manual closing below, so this branch closes it itself. The update
        // button has no branch here and its work is done by the link added to it.
        if (closed->button1Pressed) {
          if (MainMenuManager::instance) MainMenuManager::instance->GoOffline();
          closed->ManualClose();
        }
      });
  dialog->manualClose = true;
  if (dialog->button2) dialog->AddLinkToButton(dialog->button2.Get(), storePageURL);
  dialog->MoveToTopmost();
  Metric("APIVersionTooLow", API_VERSION);
}

void BackendClient::VersionCheck(Callback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  // The version travels as text, so 7 is sent as "7".
  SendEvent("VersionCheck", {{"clientVersion", std::to_string(API_VERSION)}},
                 [this, onComplete](const BackendResponse& response) {
                   if (response.hasErrors)
                     HandleGSError("Error doing VersionCheck...", response.errors, false, nullptr, nullptr, nullptr);
                   else
                     ProcessVersionCheckResponse(response.scriptData);
                   // True means that the server answered without an error, not that this version
                   // is new enough; a version that is too old shows only in the dialog.
                   if (onComplete) onComplete(!response.hasErrors);
                 });
}

void BackendClient::AddVendor(const std::string& vendor, Callback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  Log::Debug("adding vendor");
  // The label is not entered in the profile here. A failure is logged without a dialog, as the
  // player did not ask for this call.
  SendEvent("AddVendor", {{"vendor", vendor}}, [this, onComplete](const BackendResponse& response) {
    if (response.hasErrors)
      HandleGSError("Error Updating Player Vendor...", response.errors, false, nullptr, nullptr, nullptr);
    if (onComplete) onComplete(!response.hasErrors);
  });
}

// ---- registration and login ----------------------------------------------------------------------

void BackendClient::RegisterPlayer(const std::string& userName, const std::string& password,
                                       const std::string& displayName, LoginCallback onComplete) {
  Login(true, userName, password, displayName, std::move(onComplete));
}

void BackendClient::AuthenticatePlayer(const std::string& userName, const std::string& password,
                                           LoginCallback onComplete) {
  // The display name stays empty because Authenticate does not take one; only the registration
  // road passes it on.
  Login(false, userName, password, "", std::move(onComplete));
}

void BackendClient::Login(bool registration, const std::string& userName, const std::string& password,
                              const std::string& displayName, LoginCallback onComplete) {
  // The second value tells a refusal by the server from a login that never got through, so offline
  // it is false.
  if (Offline()) {
    if (onComplete) onComplete(false, false);
    return;
  }
  // Marked before sending, because the authenticated notification may start the account download
  // before this call's own answer is handled, and ApplyAccount reads the mark.
  if (registration) _logUserRegistration = true;
  auto answered = [this, registration, userName, password, displayName, onComplete](const BackendResponse& response) {
    auto wait = response.errors.find("retryAfter");
    // The wait is held between 0 and one day: -5 gives 0 and 100000 gives 86400. It is set on each
    // answer before the callback runs, so the caller can read it there and a later success clears
    // an old wait.
    _loginRetryAfterSeconds = wait != response.errors.end() && wait->is_number_integer()
                                  ? static_cast<int>(std::clamp<int64_t>(wait->get<int64_t>(), 0, 86400))
                                  : 0;
    if (response.hasErrors) {
      // Taken back on failure, otherwise the next ordinary login would be logged as a
      // registration.
      if (registration) _logUserRegistration = false;
      Log::Debug(registration ? "Error Registering Player" : "Error Authenticating Player...");
      std::string message = registration ? "Error registering player" : "Error authenticating player";
      if (!onComplete) {
        // Nothing is shown without a caller, but the failure is logged.
        HandleGSError(message, response.errors, false, nullptr, nullptr, nullptr);
        return;
      }
      // Only a login left without an answer offers Retry. Going offline from there, or having no
      // dialog manager to ask with, ends as failed but not refused.
      if (response.unanswered()) {
        HandleGSError(
            message, response.errors, true,
            [this, registration, userName, password, displayName, onComplete] {
              // The retry goes through the whole of Login, which sets the registration mark again
              // after the failure cleared it.
              Login(registration, userName, password, displayName, onComplete);
            },
            [onComplete] { onComplete(false, false); }, [onComplete] { onComplete(false, false); });
        return;
      }
      HandleGSError(message, response.errors, false, nullptr, nullptr, nullptr);
      // A refusal is logged without a dialog and the caller gets true as second value, so it can
      // tell the player in its own form, with the wait from loginRetryAfterSeconds().
      onComplete(false, true);
      return;
    }
    if (user()) user()->userID = ReadString(response.fields, "userId");
    Log::Debug(registration ? "Player Registered" : "Player Authenticated...");
    if (onComplete) onComplete(true, false);
  };
  if (registration)
    backend->Register(userName, password, displayName, WhileAlive(answered));
  else
    backend->Authenticate(userName, password, WhileAlive(answered));
}

void BackendClient::PlavoraAuthenticatePlayer(const std::string& userID, const std::string& authToken,
                                                  Callback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  // The portal's token is never written to a log.
  Log::Debug("BackendClient PlavoraAuthenticatePlayer userID: " + userID);
  backend->PortalConnect(userID, authToken, WhileAlive([this, onComplete](const BackendResponse& response) {
    if (response.hasErrors) {
      HandleGSError("Error Authenticating Plavora Player...", response.errors, false, nullptr, nullptr, nullptr);
    } else {
      std::string id = ReadString(response.fields, "userId");
      bool newPlayer = ReadBool(response.fields, "newPlayer").value_or(false);
      if (user()) user()->userID = id;
      Log::Debug("Plavora Player Authenticated...  response.UserId: " + id + " NewPlayer: " + (newPlayer ? "True" : "False"));
      // Here only the answer tells whether the account is new, so the registration is marked now
      // and not before sending as in Login. The next download that is applied logs it.
      if (newPlayer) _logUserRegistration = true;
    }
    if (onComplete) onComplete(!response.hasErrors);
  }));
}

void BackendClient::ChangePassword(const std::string& currentPassword, const std::string& password,
                                       Callback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  SendEvent("ChangeMyPassword", {{"currentPassword", currentPassword}, {"password", password}},
                 [this, onComplete](const BackendResponse& response) {
                   Log::Debug(response.hasErrors ? "Error Changing Password..." : "Password changed...");
                   if (response.hasErrors)
                     HandleGSError("Error changing password...", response.errors, false, nullptr, nullptr, nullptr);
                   // The failure was logged without a dialog above, so this one dialog reports
                   // both outcomes and the player does not see two. The whole message is in the
                   // title, with no text below it.
                   if (DialogManager::instance) {
                     std::string title = response.hasErrors
                                             ? "Error...please email " + supportContact + " for assistance."
                                             : "Password Changed";
                     DialogManager::instance->Show(title, std::nullopt, "Okay", std::nullopt, std::nullopt, false, nullptr);
                   }
                   // The callback does not wait for the dialog to be closed.
                   if (onComplete) onComplete(!response.hasErrors);
                 });
}

void BackendClient::SaveEmail(const std::string& email, Callback onComplete) {
  if (Offline()) {
    if (onComplete) onComplete(false);
    return;
  }
  // The address is sent but not stored in the profile here, and the log lines written here leave
  // it out.
  SendEvent("SaveEmail", {{"email", email}}, [this, onComplete](const BackendResponse& response) {
    if (response.hasErrors)
      HandleGSError("Error saving email...", response.errors, false, nullptr, nullptr, nullptr);
    else
      Log::Debug("BackendClient SaveEmail completed successfully");
    if (onComplete) onComplete(!response.hasErrors);
  });
}

void BackendClient::Logout() {
  // Only the service is reset. The profile and _lastLoggedUserReturn stay, so logging in again
  // with the same account is not marked as a new return.
  if (backend) backend->Reset();
}

}  // namespace korvath
