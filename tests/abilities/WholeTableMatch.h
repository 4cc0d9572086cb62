#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoSeats.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"
#include "tests/scene/LocalMatchFixture.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::scenetest {

// A whole watched match on the real scene with every card of the table unlocked for both seats,
// each seat played by the computer player or by the automatic random choices. Its game metrics
// go to a scripted backend, so a test reads every ability's activations and amounts there; it
// may also look at the board after every frame.
class WholeTableMatch : public LocalMatchFixture {
 protected:
  // The match set up and started; with autoSeats the seats that no computer plays pick at random
  // from the first frame, else only once Drive is called.
  void Open(int32_t seed, const SeatKinds& seats, bool autoSeats = true) {
    step = 60;  // longer than any animation or pause
    Make(LocalMatchKind::Watch, seed, nullptr, true);
    backend = host.runtime().CreateObject("Backend")->AddComponent<BackendClient>();
    backend->SetBackend(&service);
    AutoSeats::AddComputerPlayers(engine(), seats);
    if (autoSeats) Drive();
    match->Start();
  }
  void Drive() { match->menu().gameObject().AddComponent<AutoSeats>(); }
  void TearDown() override {
    if (backend) backend->SetBackend(nullptr);
  }
  // False when the match stalls.
  bool PlayToTheEnd(const std::function<void()>& afterEachFrame = nullptr) {
    for (int frame = 0; frame < HeadlessMatch::MAX_FRAMES && !match->ended(); ++frame) {
      Step();
      if (afterEachFrame) afterEachFrame();
    }
    return match->ended();
  }
  // The match's game metrics of one category about one card, in the order they were logged.
  std::vector<nlohmann::json> Events(const std::string& category, const std::string& cardID) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& batch : service.metricBatches)
      for (const nlohmann::json& event : batch["gameEvents"])
        if (event["category"] == category && event.value("cardID", "") == cardID) found.push_back(event);
    return found;
  }

  test::ScriptedBackendService service;
  BackendClient* backend = nullptr;
};

}  // namespace korvath::scenetest
