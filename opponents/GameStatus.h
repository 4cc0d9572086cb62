#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class AudioSource;
class IBackendService;
class IRoomService;
class Text;

// The operators' status screen (no menu opens it): every 5 seconds the room service's player and
// room counts, with an alert while a seat is free; every 60 seconds, once the operator account
// has signed in to the backend, the 20 most recent events.
class GameStatus : public Component {
 public:
  static constexpr float ROOM_COUNT_SECONDS = 5;
  static constexpr float EVENTS_SECONDS = 60;
  static constexpr int EVENT_COUNT = 20;
  static constexpr size_t MAX_FIELD_CHARACTERS = 50;

  /* SET ON THE SCENE */
  Ref<Text> statusText;
  std::array<Ref<Text>, 5> eventsGrid;  // timestamp, user, category, subcategory, value
  AudioClipPtr alertClip;
  Ref<AudioSource> audioSource;

  /* SERVICES AND SETTINGS (the operator account is never built in) */
  IRoomService* roomService = nullptr;
  IBackendService* backend = nullptr;
  std::string operatorUserName;
  std::string operatorPassword;

  void Start() override;
  void Update() override;

  void RefreshRoomCounts();
  void RefreshEvents();
  // The grid of one "GetRecentEvents" answer's "results", with the time line and the headers.
  void ShowEvents(const nlohmann::json& results);
  // "December 26, 2026 11:05:09 PM"
  static std::string FormatTime(int64_t unixSeconds);
};

}  // namespace korvath
