/*
 * Writes errors to the local log and sends a scrubbed, shortened copy to the metrics while the
 * counter allows it. A fatal error then throws, so callers may rely on Log not returning.
 */
#include "engine/LogError.h"

#include <regex>

#include "engine/MatchMetrics.h"
#include "platform/runtime/Log.h"

namespace korvath {

std::string ScrubForUpload(const std::string& message) {
  struct Rule {
    std::regex pattern;
    const char* replacement;
  };
  // Order matters: the path rule would otherwise consume part of a URL before the URL rule saw it.
  static const Rule rules[] = {
      // key=value and key: value pairs that name a secret
      {std::regex(R"(((?:token|password|passwd|secret|auth|api_?key|session)[A-Za-z_]*["']?\s*[=:]\s*["']?)[^\s"'&,;]+)",
                  std::regex::icase),
       "$1<secret>"},
      {std::regex(R"([A-Za-z][A-Za-z0-9+.-]*://[^\s"']+)"), "<url>"},
      {std::regex(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"), "<email>"},
      {std::regex(R"(\b\d{1,3}(?:\.\d{1,3}){3}(?::\d+)?\b)"), "<address>"},
      {std::regex(R"(\[?\b[0-9a-fA-F]{1,4}(?::[0-9a-fA-F]{0,4}){2,7}\]?(?::\d+)?)"), "<address>"},
      {std::regex(R"((?:~|[A-Za-z]:)?[/\\](?:[^\s/\\"']+[/\\])+[^\s/\\"']*)"), "<path>"},
      // long runs that look like keys or tokens: letters and digits mixed
      {std::regex(R"(\b(?=[A-Za-z0-9_\-+/=]*\d)(?=[A-Za-z0-9_\-+/=]*[A-Za-z])[A-Za-z0-9_\-+/=]{20,})"), "<secret>"},
  };
  std::string text = message;
  for (const Rule& rule : rules) text = std::regex_replace(text, rule.pattern, rule.replacement);
  if (text.size() > kMaxUploadedErrorBytes) {
    // Cutting follows scrubbing, since a shortened secret might no longer match its rule. The loop
    // steps back over UTF-8 continuation bytes so that no character is split.
    size_t cut = kMaxUploadedErrorBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

void LogError::Log(const std::string& message, bool fatal) {
  korvath::Log::Debug("<color=red>" + message + " #" + std::to_string(loggedErrors) + "</color>");
  // Once the counter reaches 5, errors go only to the local log.
  if (loggedErrors <= 4) {
    if (MatchMetrics::instance) MatchMetrics::instance->LogUserMetric("Error", 1, ScrubForUpload(message), "");
    ++loggedErrors;
  }
  if (fatal) throw FatalError(message);
}

}  // namespace korvath
