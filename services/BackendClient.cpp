/*
 * Carries the game's requests to the backend service and brings the answers back into the menu's
 * user and the local save. Send wraps a request with its retry and its failure handling, SendEvent
 * puts it on the wire and keeps the save count, and WhileAlive guards the answer against a client
 * that is gone. Failures meet in HandleGSError, which logs them and, for those the player must
 * see, asks through a dialog whether to retry or go offline. SetBackend has to come before a
 * request can leave, and callers test Offline() first because SendEvent uses the backend pointer
 * unchecked.
 */
#include "services/BackendClient.h"

#include <cstdio>
#include <limits>
#include <random>

#include "engine/GameEngine.h"
#include "engine/LogError.h"
#include "metagame/LocalStorageManager.h"
#include "platform/console/DevConsole.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/DialogManager.h"
#include "services/AnalyticsClient.h"
#include "services/BackendClientRequest.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

using nlohmann::json;

BackendClient::BackendClient() = default;

// The pointers are cleared only if they still name this client, so a duplicate that removed itself
// in Awake does not take the first one's place away. The service's hooks capture this client's raw
// pointer and must go before it does.
BackendClient::~BackendClient() {
  if (instance == this) instance = nullptr;
  if (ProfileBackend::instance == this) ProfileBackend::instance = nullptr;
  if (backend) {
    backend->onAuthenticated = nullptr;
    backend->onAvailability = nullptr;
  }
}

// A second client in the scene removes itself and leaves the first in charge.
void BackendClient::Awake() {
  if (instance && instance != this) {
    runtime().Destroy(&gameObject());
    return;
  }
  instance = this;
  // The same object is also published under its interface, so code that knows only ProfileBackend
  // reaches this client.
  ProfileBackend::instance = this;
  DevConsole* console = DevConsole::Current();
  if (!console) return;
  // A name is registered once and an existing command is kept. That is why the commands look up
  // instance when they run instead of capturing this client: after a scene change they reach the
  // new one, and with none they do nothing.
  auto add = [console](const char* name, const char* help, std::vector<ConsoleArg> args, bool cheat,
                       std::function<void(const ConsoleArgs&)> run) {
    if (!console->Has(name)) console->Register({name, help, std::move(args), cheat, std::move(run)});
  };
  add("TestPopulateLeaderboard", "fill this month's leaderboard (admin accounts)", {}, true,
      [](const ConsoleArgs&) { if (instance) instance->TestPopulateLeaderboard(); });
  add("Logout", "drop the backend login", {}, false, [](const ConsoleArgs&) { if (instance) instance->Logout(); });
  add("AddVendor", "add a store label to the account", {ConsoleArg::String("vendor")}, false,
      [](const ConsoleArgs& args) { if (instance) instance->AddVendor(args.String("vendor")); });
  add("VersionCheck", "ask the server for the minimum client version", {}, false,
      [](const ConsoleArgs&) { if (instance) instance->VersionCheck(nullptr); });
  add("AddCoins", "add coins to the account", {ConsoleArg::Int("coins")}, true, [](const ConsoleArgs& args) {
    if (instance) instance->AddCoins(args.Int("coins"), "Cheat", "", nullptr);
  });
  add("AddScience", "add science to the account", {ConsoleArg::Int("science")}, true, [](const ConsoleArgs& args) {
    if (instance) instance->AddScience(args.Int("science"), "Cheat", "", nullptr);
  });
  add("BuyCardPack", "buy card packs", {ConsoleArg::Int("coins"), ConsoleArg::Int("cardPacks")}, true,
      [](const ConsoleArgs& args) {
        if (instance) instance->BuyCardPack(args.Int("coins"), args.Int("cardPacks"), nullptr);
      });
  add("ResetUserCheat", "reset the account (admin accounts)", {}, true,
      [](const ConsoleArgs&) { if (instance) instance->ResetUserCheat(); });
}

// The old service is unhooked before the pointer changes, otherwise it would go on calling this
// client. A null service is allowed and makes Offline() true.
void BackendClient::SetBackend(IBackendService* service) {
  if (backend) {
    backend->onAuthenticated = nullptr;
    backend->onAvailability = nullptr;
  }
  backend = service;
  if (!backend) return;
  backend->onAuthenticated = [this](const std::string& userID) { OnAuthenticated(userID); };
  // The flag itself is ignored; a change of availability either way only redraws the menu.
  backend->onAvailability = [this](bool) { Refresh(); };
}

void BackendClient::Update() {
  if (backend) backend->Poll();
}

// ---- helpers -----------------------------------------------------------------------------------

bool BackendClient::Offline() const {
  // A missing menu manager counts as offline too. A false result therefore guarantees that backend
  // is not null, and the operations rely on that when they use it right after this test.
  return !backend || !MainMenuManager::instance || MainMenuManager::instance->isOffline;
}

User* BackendClient::user() const { return MainMenuManager::instance ? &MainMenuManager::instance->user : nullptr; }

// The refresh comes before the callback, so the caller continues with the menu already up to date.
// Without a local save the twin does not run, but the refresh and the callback still do, the
// latter with false.
void BackendClient::Twin(const std::function<bool(LocalStorageManager&)>& twin, const Callback& onComplete,
                             bool refresh) {
  bool done = LocalStorageManager::instance && twin(*LocalStorageManager::instance);
  if (!LocalStorageManager::instance) Log::Debug("BackendClient: no local save to play offline with");
  if (refresh) Refresh();
  if (onComplete) onComplete(done);
}

void BackendClient::SaveLocally() {
  if (LocalStorageManager::instance && user()) LocalStorageManager::instance->SaveUser(*user());
}

void BackendClient::Refresh() {
  if (MainMenuManager::instance) MainMenuManager::instance->RefreshUI();
}

// On script data that is not an object, find returns end(), so a null answer reads as absent. Text
// such as "12" is not converted and gives no value.
std::optional<int> BackendClient::ReadInt(const json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || !it->is_number()) return std::nullopt;
  // Whole numbers may come as 64-bit: held to the int range.
  double value = it->get<double>();
  if (it->is_number_integer()) {
    // An unsigned value above the int64 range would turn negative in the conversion:
    // 18446744073709551615 would read as -1. It is held to the int64 maximum first and so ends as
    // 2147483647.
    int64_t whole = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                        ? std::numeric_limits<int64_t>::max()
                        : it->get<int64_t>();
    return static_cast<int>(std::clamp<int64_t>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  // The clamp has to come before the cast, since casting a double outside the int range is
  // undefined. The cast cuts the fraction: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<bool> BackendClient::ReadBool(const json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::string BackendClient::ReadString(const json& data, const char* key) {
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : "";
}

// Items that are not strings are skipped, so the result can be shorter than the array and its
// positions need not match.
std::vector<std::string> BackendClient::ReadStrings(const json& data, const char* key) {
  std::vector<std::string> items;
  auto it = data.find(key);
  if (it == data.end() || !it->is_array()) return items;
  for (const auto& item : *it)
    if (item.is_string()) items.push_back(item.get<std::string>());
  return items;
}

namespace {

// 128 bits from the system's entropy: never repeated by a seeded run.
std::string NewRequestID() {
  std::random_device entropy;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Each word is padded to eight hex digits, 42 becoming "0000002a", plus one char for the
    // terminating zero. Four words make an ID of 32 characters.
    char word[9];
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(entropy()));
    id += word;
  }
  return id;
}

}  // namespace

BackendCallback BackendClient::WhileAlive(BackendCallback answer) {
  // The reference is tested before the answer runs, because the wrapped answers capture this
  // client as a raw pointer and would otherwise touch a destroyed object.
  return [self = Ref<BackendClient>(this), answer = std::move(answer)](const BackendResponse& response) {
    if (self) answer(response);
  };
}

void BackendClient::SendEvent(const std::string& eventKey, const json& attributes, BackendCallback done) {
  // The profile is looked up when the answer arrives, not when the event is sent, as the menu
  // manager may have changed or gone in between.
  backend->Event(eventKey, attributes, WhileAlive([this, done = std::move(done)](const BackendResponse& response) {
    User* u = user();
    // An answer that tells a count made that save: this device's own.
    std::optional<int> saves = response.hasErrors ? std::nullopt : ReadInt(response.scriptData, "serverSaveCount");
    if (u && saves && LocalStorageManager::instance) LocalStorageManager::instance->NoteOwnSave(u->userID, *saves);
    // Answers may arrive out of order: the count only rises. The file is written after the
    // answer's own changes, so that it never holds the new count without them.
    const bool rose = u && saves && *saves > u->serverSaveCount;
    // With a count of 5 held, an answer telling 7 raises it to 7. A late answer telling 6 is still
    // noted above as this device's save, but leaves the 7 and writes no file.
    if (rose) u->serverSaveCount = *saves;
    done(response);
    if (rose) SaveLocally();
  }));
}

void BackendClient::Send(Request request) {
  if (request.pays) {
    // Its Retry is this very request again, under the id it was first sent with.
    if (!request.attributes.contains("requestId")) request.attributes["requestId"] = NewRequestID();
    // The copy is taken after the ID is set and before retry is assigned. It thus carries the ID,
    // which a second Send finds and keeps, and it does not contain itself; that Send builds the
    // next retry.
    Request resend = request;
    request.retry = [this, resend] { Send(resend); };
  }
  // The key and the attributes are copied out because the request is moved into the lambda in the
  // same call, and references to its members could be read after the move.
  std::string key = request.eventKey;
  json attributes = request.attributes;
  SendEvent(key, attributes, [this, request = std::move(request)](const BackendResponse& response) {
    // On success Send does not call onComplete itself; that is left to the request's apply.
    if (!response.hasErrors) return request.apply(response.scriptData);
    if (!request.userFacing) {
      HandleGSError(request.errorMessage, response.errors, false, nullptr, nullptr, nullptr);
      if (request.onComplete) request.onComplete(false);
      return;
    }
    Callback done = request.onComplete;
    // The caller's callback waits for the player here: it gets false from the error road, while a
    // timeout leads to the retry or the offline action instead.
    HandleGSError(request.errorMessage, response.errors, true, request.retry, request.goOffline, [done] {
      if (done) done(false);
    });
  });
}

// ---- the failure path --------------------------------------------------------------------------

void BackendClient::HandleGSError(const std::string& errorMessage, const json& errors, bool showUserFacingError,
                                      Action retryCallback, Action offlineCallback, Action errorCallback) {
  std::string text = errors.dump();
  // When the failure is shown, the three actions are alternatives: without a dialog manager
  // errorCallback runs at once, a timeout offers retry or offline, and another error runs
  // errorCallback when its dialog closes. When it is not shown, none of them runs, so a quiet
  // caller must finish its own callback.
  if (showUserFacingError) {
    bool timeout = BackendResponse::Unanswered(errors);
    if (!DialogManager::instance) {
      // No dialog to ask with: the operation ends as failed.
      if (errorCallback) errorCallback();
    } else if (timeout) {
      ShowTimeoutDialog(retryCallback, offlineCallback);
    } else {
      std::string server = text;
      // The contains test must come first, since operator[] on a const JSON object is undefined
      // for a missing key. If neither key holds a string, the whole error JSON is shown.
      if (errors.contains("error") && errors["error"].is_string())
        server = errors["error"];
      else if (errors.contains("message") && errors["message"].is_string())
        server = errors["message"];
      // The text is cut at the first bracket: "Denied(17)" becomes "Denied". Without a bracket
      // find gives npos and substr keeps it all.
      server = server.substr(0, server.find('('));
      Dialog* dialog = DialogManager::instance->Show(
          "Error", errorMessage + " " + server + ".\nIf error persists, please quit and restart Korvath.", "Okay",
          std::nullopt, std::nullopt, false, [errorCallback](Dialog*) {
            if (errorCallback) errorCallback();
          });
      dialog->MoveToTopmost();
    }
    // Only failures shown to the player are counted as a metric; quiet ones are just logged below.
    if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("CommunicationsError", 1, errorMessage, "");
  }
  bool available = backend && backend->available();
  LogError::Log("Server error: " + errorMessage + text + " Availability: " + (available ? "True" : "False"), false);
}

void BackendClient::ShowTimeoutDialog(Action retryCallback, Action offlineCallback) {
  if (!DialogManager::instance) return;
  LocalStorageManager* storage = LocalStorageManager::instance;
  // The merge state is taken when the dialog opens and captured, so the button acts on what the
  // text said even if the flag changes meanwhile.
  bool merging = storage && storage->doingMerge;
  Dialog* dialog = DialogManager::instance->Show(
      "Network Error",
      merging ? "There was a problem saving your previous progress to the server. You can try again or keep playing "
                "offline."
              : "There was a problem saving to the server. You can try again or keep playing offline (your progress "
                "will be saved locally).",
      "Retry", "Go Offline", std::nullopt, false, [merging, retryCallback, offlineCallback](Dialog* closed) {
        if (closed->button1Pressed) {
          if (retryCallback) retryCallback();
          return;
        }
        // A dialog closed by neither button runs no action.
        if (!closed->button2Pressed) return;
        MainMenuManager* menu = MainMenuManager::instance;
        LocalStorageManager* storage = LocalStorageManager::instance;
        if (merging && storage && menu) {
          // The merge starts again offline from the save it was pushing; the operation's own
          // offline action does not run.
          if (storage->localUserDataForMerge) storage->OverwriteLocalSaveFile(*storage->localUserDataForMerge);
          // The user is loaded only after the file above has been put back, so that it starts from
          // the save as it was before the merge.
          storage->LoadIntoUser(menu->user);
          if (DialogManager::instance && DialogManager::instance->lastSavingDialog)
            DialogManager::instance->lastSavingDialog->Close();
          // Going offline comes before the merge, because the operations choose their road by the
          // menu's offline state and would otherwise send to the server again.
          menu->GoOffline();
          storage->MergeOfflineDataIntoUser(menu->user);
          return;
        }
        // The app goes offline first, so the operation's offline action already runs in that
        // state.
        if (menu) menu->GoOffline();
        if (offlineCallback) offlineCallback();
      });
  dialog->MoveToTopmost();
}

// ---- metrics upload ------------------------------------------------------------------------------

void BackendClient::SaveGameMetrics(const std::string& data, Callback onComplete) {
  // With exceptions turned off, malformed text gives a discarded value. It fails the is_object
  // test below, just as an array or a number does.
  json batch = json::parse(data, nullptr, false);
  // The order of the tests matters: Offline() rules out a null backend before authenticated() is
  // called on it.
  if (Offline() || !backend->authenticated() || !batch.is_object()) {
    if (onComplete) onComplete(false);
    return;
  }
  SendEvent("SaveMetrics", {{"data", batch}}, [this, onComplete](const BackendResponse& response) {
    // The disguised computer game has no link of its own to lose: the metrics upload stands in
    // for it, and the shell shows the loss and the reconnection as for an online match. Only an
    // upload left unanswered is a loss: a refusal (too many uploads in a minute) came over the link.
    MainMenuManager* menu = MainMenuManager::instance;
    if (response.hasErrors)
      HandleGSError("Error saving game metrics...", response.errors, false, nullptr, nullptr, nullptr);
    // A refused upload counts as an answer here too, so it ends a loss shown earlier in the same
    // way as a successful one.
    if (menu && menu->isFakeMPGame) {
      if (response.unanswered()) menu->OnNetworkPlayerDestroyed(nullptr);
      else if (menu->localPlayerDisconnected) menu->OnPlayersReconnected();
    }
    if (onComplete) onComplete(!response.hasErrors);
  });
}

// Match logs are not uploaded.
void BackendClient::SaveGameLog(const std::string&, const std::string&, Callback onComplete) {
  // The callback is still called, so a caller waiting for the log does not hang.
  if (onComplete) onComplete(false);
}

void BackendClient::TestPopulateLeaderboard() {
  if (Offline()) return;
  SendEvent("TestPopulateLeaderboard", json::object(), [this](const BackendResponse& response) {
    if (response.hasErrors)
      return HandleGSError("Error populating leaderboard...", response.errors, false, nullptr, nullptr, nullptr);
    if (response.scriptData.contains("result") && response.scriptData["result"].is_string())
      Log::Debug(response.scriptData["result"].get<std::string>());
    Log::Debug("BackendClient TestPopulateLeaderboard done");
  });
}

// ---- the authenticated notification -------------------------------------------------------------

void BackendClient::OnAuthenticated(const std::string& userID) {
  // Without an ID or a menu user there is nobody to attach the login to, so no download starts
  // either.
  if (userID.empty() || !user()) return;
  user()->userID = userID;
  AnalyticsClient::setUserId(userID);
  Log::Debug("BackendClient authenticated " + userID);
  // A repeated login of the same account, as after a reconnection, only downloads again. Logging
  // in as A, A and then B stops the session and marks a return for the first A and for B. The mark
  // waits until ApplyAccount has logged it.
  if (userID != _lastLoggedUserReturn) {
    if (MetricsManager::instance) MetricsManager::instance->StopSession();
    _logUserReturn = true;
    _lastLoggedUserReturn = userID;
  }
  Log::Debug("BackendClient downloading the account");
  RefreshAccountDetails();
}

}  // namespace korvath
