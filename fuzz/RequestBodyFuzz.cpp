// Feeds arbitrary bytes to korvath-server's request reading: the HTTP parser with the listener's
// bounds, then the body's JSON with its bounded depth. Nothing may crash, and what is accepted
// nests no deeper than the bound, so walking it later cannot exhaust a stack.
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/network/PeerJson.h"

namespace {

constexpr size_t kMaxRequestBytes = 1 << 20;  // the listener's bounds
constexpr size_t kMaxHeaderBytes = 16 * 1024;

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

// The deepest nesting of a value, walked without recursion.
int Depth(const nlohmann::json& value) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 1}};
  int deepest = 0;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth);
    for (const auto& child : *node) pending.push_back({&child, depth + 1});
  }
  return deepest;
}

void CheckBody(const std::string& body) {
  nlohmann::json parsed = korvath::ParsePeerJson(body);
  if (parsed.is_discarded()) return;
  Require(Depth(parsed) <= korvath::MAX_PEER_JSON_DEPTH);
  (void)parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace http = boost::beast::http;
  http::request_parser<http::string_body> parser;
  parser.body_limit(kMaxRequestBytes);
  parser.header_limit(kMaxHeaderBytes);
  parser.eager(true);
  boost::beast::error_code ec;
  parser.put(boost::asio::buffer(data, size), ec);
  if (!ec && parser.is_done()) CheckBody(parser.get().body());
  // A body alone, as the analytics form's event field carries it.
  CheckBody(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
