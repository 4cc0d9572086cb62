#pragma once

#include <string>

namespace korvath {

// What the device says of itself, for the analytics identify upload.
struct SystemInfo {
  static std::string Language();         // the language name of the user's locale, "English" by default
  static std::string OperatingSystem();  // e.g. "Linux 6.1.0"
  static std::string Platform();         // e.g. "LinuxDesktop"
};

}  // namespace korvath
