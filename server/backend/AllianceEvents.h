#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/backend/BackendEvents.h"

namespace korvath::server {

// The alliance event of that key ("Alliance..."); none when there is no such event. Every answer
// carries "result": "success" with the player's whole alliance state, or a text for the player
// and no change.
const EventEntry* FindAllianceEvent(const std::string& eventKey);

// The player's alliance state as script data keys: "allianceData", "allianceInvites", "allianceDoc".
nlohmann::json AllianceState(DbConnection& db, const Account& account);

// 00:00 UTC of the day of unixSeconds.
int64_t StartOfDay(int64_t unixSeconds);

}  // namespace korvath::server
