#pragma once

#include <memory>
#include <string>

#include "platform/network/FormPoster.h"
#include "platform/network/HttpBackendService.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Amplitude;
class GameSparksManager;
class Runtime;
struct Settings;

// The backend and analytics clients of one run, made once the scene is built: the scene's
// GameSparksManager with, given a server address, the HTTP service under it, and the analytics
// client posting to the same server with the analytics key; without an address the game plays
// offline and sends no analytics.
class BackendConnection {
 public:
  BackendConnection(Runtime& runtime, const Settings& settings);
  ~BackendConnection();
  BackendConnection(const BackendConnection&) = delete;
  BackendConnection& operator=(const BackendConnection&) = delete;

 private:
  std::unique_ptr<HttpBackendService> service_;
  std::unique_ptr<HttpFormPoster> analytics_;
  Ref<GameSparksManager> client_;
  Ref<Amplitude> analyticsClient_;
};

}  // namespace korvath
