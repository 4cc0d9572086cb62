#pragma once

#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

class IPageScript;

// The bridge to the games portal's page script in the web edition: who the visitor is, the
// portal's sign-in box and statistics. Lives on the scene object "Plavora", the name the page
// addresses; with no page (the desktop edition) it only waits.
class Plavora : public Component {
 public:
  static constexpr InContext<&MatchContext::plavora> instance{};

  static constexpr const char* PLAVORA_STAT_Initialize = "initialized";
  // Edition switches: this edition uses the backend's own login and no portal interface.
  static constexpr bool loginViaPlavora = false;
  static constexpr bool showPlavoraUI = false;

  // The page must outlive the bridge.
  explicit Plavora(IPageScript& page);
  ~Plavora() override;
  void Start() override;

  bool isJsAPILoaded = false;
  bool isUserKnown = false;

  // Reads ask the page again and return what is known so far.
  bool isGuest();
  std::string username();
  std::string userId();

  void ShowSignInBox();
  void SubmitStat(const std::string& statistic, int value);

  // Messages from the page, by method name.
  void ReceiveMessage(const std::string& method, const std::string& argument);
  void OnLoaded(const std::string& error);
  void OnPlavoraAPILoaded(const std::string& userInfo);
  void OnPlavoraUserInfo(const std::string& userInfo);
  void SetIsGuest(const std::string& text);
  void SetUsername(const std::string& text) { _username = text; }
  void SetUserId(const std::string& text) { _userId = text; }
  void SetAuthToken(const std::string& text) { authToken = text; }
  void LogMessage(const std::string& text);

 private:
  void CallJSFunction(const std::string& functionCall, const std::string& callback);
  void CallJSFunction(const std::string& functionCall);
  void SetGuest(bool guest);

  IPageScript& page_;
  bool _isGuest = false;
  std::string _username;
  std::string _userId = "0";
  std::string authToken;  // in memory only: never logged or saved
  bool _signInBoxShowing = false;
};

}  // namespace korvath
