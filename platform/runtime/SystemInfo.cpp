/*
 * Describes the user's language and the operating system from environment variables and uname,
 * with fixed fallbacks when these give no answer.
 */
#include "platform/runtime/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <string_view>

namespace korvath {

std::string SystemInfo::Language() {
  struct Name {
    std::string_view code, name;
  };
  static constexpr Name kNames[] = {{"de", "German"},  {"en", "English"}, {"es", "Spanish"},    {"fr", "French"},
                                    {"it", "Italian"}, {"ja", "Japanese"}, {"nl", "Dutch"},     {"pl", "Polish"},
                                    {"pt", "Portuguese"}, {"ru", "Russian"}, {"sv", "Swedish"}, {"zh", "Chinese"}};
  // The first variable that is set and not empty decides alone: with LC_ALL "fr_FR" and LANG
  // "de_DE" the result is French, and with LC_ALL "C" it is English, since the break keeps LANG
  // from being read.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view code(value);
    for (const Name& entry : kNames)
      if (code.substr(0, 2) == entry.code) return std::string(entry.name);
    break;
  }
  return "English";
}

std::string SystemInfo::OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.release;
}

std::string SystemInfo::Platform() {
  utsname name{};
  if (uname(&name) != 0) return "Desktop";
  return std::string(name.sysname) + "Desktop";
}

}  // namespace korvath
