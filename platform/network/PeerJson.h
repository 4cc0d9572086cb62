#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace korvath {

// JSON from a peer or a request body: nesting is bounded while parsing, so nothing that walks the
// value afterwards (dump, copies, comparisons) recurses deeper than this.
constexpr int MAX_PEER_JSON_DEPTH = 32;

// The value, or a discarded one (is_discarded()) when the text is malformed or nests deeper than
// maxDepth; parsing stops at the first level too deep.
nlohmann::json ParsePeerJson(std::string_view text, int maxDepth = MAX_PEER_JSON_DEPTH);

}  // namespace korvath
