#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/backend/AnalyticsStore.h"

namespace korvath::server {

// The analytics host: form posts of "/httpapi" (api_key, event) and "/identify" (api_key,
// identification), each field holding a JSON array of uploads. Only posts carrying the
// configured key are taken; without a configured key nothing is.
class AnalyticsSink {
 public:
  static constexpr size_t kMaxUploadsPerPost = 50;

  static bool Serves(std::string_view target) { return target == "/httpapi" || target == "/identify"; }
  // The uploads of one post, checked; throws BackendError when the post is refused.
  static std::vector<AnalyticsEvent> Read(std::string_view target, const std::string& body,
                                          const std::string& configuredKey, int64_t now);
};

}  // namespace korvath::server
