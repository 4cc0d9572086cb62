/*
 * Talks to the portal's page by evaluating script text and receiving the answers as named
 * messages. A getter evaluates an expression whose result comes back through ReceiveMessage into a
 * cached field, and then returns that field. OnPlavoraUserInfo is where a visitor becomes either a
 * known user or a guest; it then tells the main menu after a short delay. Until a message has set
 * isJsAPILoaded, the CallJSFunction overloads drop their calls instead of queueing them.
 */
#include "services/Plavora.h"

#include <charconv>
#include <cmath>

#include "engine/LogError.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/web/PageScript.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

namespace {

// The page object that hands a value back to a scene object as a message.
constexpr const char* kSendMessage = "kvhGame.sendMessage";

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char above 0x7F can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Prefers the registered instance and falls back to a search of the scene by name. The result can
// be null either way; reportMissing merely decides whether that is logged.
MainMenuManager* FindMenu(Runtime& runtime, bool reportMissing) {
  if (MainMenuManager::instance) return MainMenuManager::instance;
  SceneObject* object = runtime.Find("MainMenuManager");
  MainMenuManager* menu = object ? object->GetComponent<MainMenuManager>() : nullptr;
  if (!menu && reportMissing) {
    LogError::Log(object ? "PlavoraAPI OnPlavoraUserInfo MainMenuManagerGO is not null but the component is null"
                         : "PlavoraAPI OnPlavoraUserInfo MainMenuManagerGO is null",
                  false);
  }
  return menu;
}

}  // namespace

Plavora::Plavora(IPageScript& page) : page_(page) {}

Plavora::~Plavora() {
  page_.SetMessageHandler(nullptr);
  if (instance == this) instance = nullptr;
}

void Plavora::Start() {
  if (instance && instance != this) {
    runtime().Destroy(&gameObject());
    return;
  }
  instance = this;
  // The handler hears messages for other scene objects too, so it compares the addressed name with
  // its own before dispatching.
  page_.SetMessageHandler([this](const std::string& object, const std::string& method, const std::string& argument) {
    if (object == gameObject().name()) ReceiveMessage(method, argument);
  });
}

bool Plavora::isGuest() {
  // If the page answers during this call, the value returned is fresh; if the answer comes later,
  // this read still gives the previous one.
  CallJSFunction("kvhPlavora.isGuest()", "SetIsGuest");
  return _isGuest;
}

std::string Plavora::username() {
  CallJSFunction("kvhPlavora.getUsername()", "SetUsername");
  return _username;
}

std::string Plavora::userId() {
  CallJSFunction("kvhPlavora.getUserId()", "SetUserId");
  return _userId;
}

// The flag blocks repeated requests until OnPlavoraUserInfo lowers it, whether the visitor turns
// out to be a guest or not.
void Plavora::ShowSignInBox() {
  if (_signInBoxShowing) {
    Log::Debug("Plavora sign in box already showing");
    return;
  }
  _signInBoxShowing = true;
  Log::Debug("Plavora ShowSignInBox");
  CallJSFunction("kvhPlavora.showSignInBox()");
}

void Plavora::SubmitStat(const std::string& statistic, int value) {
  Log::Debug("Plavora Submit stat called with statistic: " + statistic + " value: " + std::to_string(value));
  CallJSFunction("kvhPlavora.submitStat(" + ScriptString(statistic) + ", " + std::to_string(value) + ")");
}

void Plavora::ReceiveMessage(const std::string& method, const std::string& argument) {
  if (method == "OnLoaded") OnLoaded(argument);
  else if (method == "OnPlavoraAPILoaded") OnPlavoraAPILoaded(argument);
  else if (method == "OnPlavoraUserInfo") OnPlavoraUserInfo(argument);
  else if (method == "SetIsGuest") SetIsGuest(argument);
  else if (method == "SetUsername") SetUsername(argument);
  else if (method == "SetUserId") SetUserId(argument);
  else if (method == "SetAuthToken") SetAuthToken(argument);
  else if (method == "LogMessage") LogMessage(argument);
  else Log::Debug("Plavora has no message " + method);
}

// An empty text means success. On an error the flag is left as it was, so script calls stay
// blocked if nothing else has raised it.
void Plavora::OnLoaded(const std::string& error) {
  if (error.empty()) {
    isJsAPILoaded = true;
    Log::Debug("Connected");
  } else {
    Log::Error(error);
  }
}

void Plavora::OnPlavoraAPILoaded(const std::string& userInfo) {
  Log::Debug("Plavora OnPlavoraAPILoaded");
  isJsAPILoaded = true;
  // The current visitor is handled first; the script below then subscribes to later logins, which
  // arrive at the same method in the same "id|name|token" form.
  OnPlavoraUserInfo(userInfo);
  // Writes a line to the page's console and passes a later portal login on to the game.
  page_.Evaluate(
      "console.log('Korvath listens for portal logins');"
      "kvhPlavora.onLogin(function(user){" +
      std::string(kSendMessage) +
      "('Plavora','OnPlavoraUserInfo',[user.id,user.name,user.gameAuthToken].join('|'));});");
}

void Plavora::OnPlavoraUserInfo(const std::string& userInfo) {
  isJsAPILoaded = true;
  isUserKnown = true;
  _signInBoxShowing = false;
  // "id|name|token": the id is the first field and the token the last, so a name holding "|"
  // stays whole.
  size_t first = userInfo.find('|');
  // For "7|a|b|tok" the separators found are at 1 and 5, which gives id "7", name "a|b" and token
  // "tok". With a single separator, as in "7|Ann", first equals last and both name and token end
  // up empty.
  size_t last = userInfo.rfind('|');
  std::string idField = userInfo.substr(0, first);
  // Stays 0 when the field is empty or does not start with a number, so such input is treated as a
  // guest, just like an explicit 0.
  long long id = 0;
  std::from_chars(idField.data(), idField.data() + idField.size(), id);
  if (id != 0) {
    _userId = idField;
    _username = first == std::string::npos ? "" : userInfo.substr(first + 1, last > first ? last - first - 1 : 0);
    authToken = last > first && last != std::string::npos ? userInfo.substr(last + 1) : "";
    SetGuest(false);
    // The lambda captures this, not the values, so it passes on the id and token as they stand
    // when it runs.
    Invoke(0.1f, [this] {
      if (MainMenuManager* menu = FindMenu(runtime(), true)) menu->HandlePlavoraAuthentication(_userId, authToken);
    });
  } else {
    SetGuest(true);
    if (MetricsManager::instance) {
      int seconds = static_cast<int>(std::lround(runtime().time().unscaledTime));
      MetricsManager::instance->LogUserMetric("PlavoraGuest", seconds, MainMenuManager::GetVendor(), "");
    }
    Invoke(0.1f, [this] {
      if (MainMenuManager* menu = FindMenu(runtime(), false)) menu->RefreshUI();
    });
  }
  // The token is left out here because its field must never reach a log.
  Log::Debug("Plavora user info: guest " + std::string(_isGuest ? "true" : "false") + " username " + _username +
             " userId " + _userId);
}

void Plavora::SetIsGuest(const std::string& text) {
  std::string lower = Lower(text);
  // The page sends String(value), so a boolean arrives as "true" or "false". Anything other than
  // "true", in whatever case, counts as not a guest.
  SetGuest(lower == "true");
}

// Becoming a guest clears the name but leaves _userId unchanged.
void Plavora::SetGuest(bool guest) {
  _isGuest = guest;
  if (guest) _username.clear();
}

void Plavora::LogMessage(const std::string& text) { Log::Debug(text); }

void Plavora::CallJSFunction(const std::string& functionCall, const std::string& callback) {
  if (!isJsAPILoaded) return;
  // String() turns the result into text, as ReceiveMessage expects, and ScriptString makes the
  // callback name a script literal.
  page_.Evaluate("var kvhValue=" + functionCall + ";" + kSendMessage + "('Plavora'," + ScriptString(callback) +
                 ",String(kvhValue));");
}

void Plavora::CallJSFunction(const std::string& functionCall) {
  Log::Debug("CallJSFunction " + functionCall);
  if (!isJsAPILoaded) return;
  page_.Evaluate(functionCall);
}

}  // namespace korvath
