#include "platform/network/PeerJson.h"

namespace korvath {

namespace {

struct TooDeep {};

}  // namespace

nlohmann::json ParsePeerJson(std::string_view text, int maxDepth) {
  using nlohmann::json;
  // depth is that of the value opening: 0 for the outermost object or array.
  auto bound = [maxDepth](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) && depth >= maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), bound, false);
  } catch (const TooDeep&) {
    return json(json::value_t::discarded);
  }
}

}  // namespace korvath
