#include "opponents/GameStatus.h"

#include <chrono>

#include "engine/GameEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/network/IBackendService.h"
#include "platform/network/IRoomService.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Text.h"

namespace korvath {

namespace {

// The first characters of a text, cut at a character boundary.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t seen = 0; end < text.size() && seen < count; ++seen) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// The longest start of a field that stays on one line of its column: a field that wrapped would
// push the rows below it out of line with the other columns.
std::string OneLine(const Ref<Text>& column, std::string field) {
  if (!column) return field;
  column->text = field;
  while (!field.empty() && column->lineCount() > 1) {
    while (field.size() > 1 && (static_cast<unsigned char>(field.back()) & 0xC0) == 0x80) field.pop_back();
    field.pop_back();
    column->text = field;
  }
  return field;
}

// A field as one line of plain text: a line break or other control character in an uploaded
// text would push the rest of its column out of line with the others.
std::string FieldText(const nlohmann::json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return "";
  std::string text = it->is_string() ? it->get<std::string>() : it->dump();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return text;
}

}  // namespace

void GameStatus::Start() {
  if (roomService) roomService->Connect("0.1");
  InvokeRepeating(0, ROOM_COUNT_SECONDS, [this] { RefreshRoomCounts(); }, true);
  if (!backend) return;
  backend->Authenticate(operatorUserName, operatorPassword, [this](const BackendResponse& response) {
    if (response.hasErrors) {
      Log::Debug("Error Authenticating Player...");
      return;
    }
    InvokeRepeating(0, EVENTS_SECONDS, [this] { RefreshEvents(); }, true);
    Log::Debug("Player Authenticated...");
  });
}

// The backend's answers arrive when it is polled; the room service pumps itself each frame.
void GameStatus::Update() {
  if (backend) backend->Poll();
}

void GameStatus::RefreshRoomCounts() {
  // The server lets a connection that joins no room go after a while: this screen comes back.
  if (roomService && roomService->state() == ClientState::Disconnected) roomService->Connect("0.1");
  if (roomService) roomService->RefreshLobbyStats();  // for the next refresh: the answer takes a frame or more
  int rooms = roomService ? roomService->countOfRooms() : 0;
  int inRooms = roomService ? roomService->countOfPlayersInRooms() : 0;
  int online = roomService ? roomService->countOfPlayers() : 0;
  int onMaster = roomService ? roomService->countOfPlayersOnMaster() : 0;
  int available = 2 * rooms - inRooms;  // rooms hold two players
  if (statusText)
    statusText->text = "Total Online Players: " + std::to_string(online) + "\nPlayers Not In Rooms: " +
                       std::to_string(onMaster) + "\nPlayers In Rooms: " + std::to_string(inRooms) +
                       "\nTotal Rooms: " + std::to_string(rooms) + "\nAvailable Rooms: " + std::to_string(available);
  if (available > 0 && audioSource && alertClip) audioSource->PlayOneShot(alertClip, 1);
}

void GameStatus::RefreshEvents() {
  if (!backend) return;
  backend->Event("GetRecentEvents", {{"count", EVENT_COUNT}}, [this](const BackendResponse& response) {
    if (response.hasErrors) {
      Log::Debug("Error getting events");
      return;
    }
    ShowEvents(response.scriptData.value("results", nlohmann::json::array()));
  });
}

void GameStatus::ShowEvents(const nlohmann::json& results) {
  std::array<std::string, 5> columns = {FormatTime(GameEngine::UnixTimestamp(false)) + " (Now)\n", "User\n",
                                        "Category\n", "Subcategory\n", "Value\n"};
  static constexpr const char* kKeys[5] = {"timestamp", "userName", "category", "sc", "value"};
  if (results.is_array())
    for (const nlohmann::json& record : results) {
      if (!record.is_object()) continue;
      for (size_t column = 0; column < columns.size(); ++column)
        columns[column] +=
            OneLine(eventsGrid[column], FirstCharacters(FieldText(record, kKeys[column]), MAX_FIELD_CHARACTERS)) + "\n";
    }
  for (size_t column = 0; column < columns.size(); ++column)
    if (eventsGrid[column]) eventsGrid[column]->text = columns[column];
}

std::string GameStatus::FormatTime(int64_t unixSeconds) {
  static constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
  using namespace std::chrono;
  sys_seconds time{seconds(unixSeconds)};
  auto day = floor<days>(time);
  year_month_day date{day};
  hh_mm_ss clock{time - day};
  int hour = static_cast<int>(clock.hours().count());
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  auto two = [](long long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day())) + ", " + std::to_string(static_cast<int>(date.year())) +
         " " + std::to_string(hour12) + ":" + two(clock.minutes().count()) + ":" + two(clock.seconds().count()) +
         (hour < 12 ? " AM" : " PM");
}

}  // namespace korvath
