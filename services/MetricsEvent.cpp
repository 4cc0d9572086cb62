/*
 * Turns the queued game and user metrics into one compact JSON text. Each record starts from the
 * shared fields and then gets those of its own kind. The ordered JSON type matters, because the
 * default one would sort the keys by name.
 */
#include "services/MetricsEvent.h"

#include <nlohmann/json.hpp>

namespace korvath {

using Json = nlohmann::ordered_json;

namespace {

// An absent text becomes null, while an empty one stays "", so the two remain distinct.
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

Json Base(const MetricsEvent& e) {
  return Json{{"timestamp", e.timestamp}, {"userID", e.userID},      {"category", e.category},
              {"value", e.value},         {"gameID", Text(e.gameID)}, {"version", e.version}};
}

}  // namespace

std::string MetricsEventsForSerializing::ToJson() const {
  Json games = Json::array();
  for (const GameMetricsEvent& e : gameEvents) {
    Json row = Base(e);
    row["gameType"] = e.gameType;
    row["gameLevelID"] = Text(e.gameLevelID);
    row["round"] = e.round;
    row["turn"] = e.turn;
    row["cardID"] = Text(e.cardID);
    row["cardType"] = Text(e.cardType);
    row["cardPhase"] = Text(e.cardPhase);
    row["cardCulture"] = e.cardCulture;
    row["cardAttack"] = e.cardAttack;
    row["cardDurability"] = e.cardDurability;
    row["abilityID"] = e.abilityID;
    games.push_back(std::move(row));
  }
  Json users = Json::array();
  for (const UserMetricsEvent& e : userEvents) {
    Json row = Base(e);
    row["sc"] = e.sc;
    row["ssc"] = e.ssc;
    users.push_back(std::move(row));
  }
  Json body = Json::object();
  body["gameEvents"] = std::move(games);
  body["userEvents"] = std::move(users);
  // The default error handler would throw on a broken byte, and one bad text would then cost the
  // whole upload.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace korvath
