/*
 * Builds a quoted script literal byte by byte, escaping what could end it or break its line.
 */
#include "platform/web/PageScript.h"

#include <cstdio>

namespace korvath {

std::string ScriptString(std::string_view value) {
  std::string out = "'";
  for (char ch : value) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters below;
    // unsigned, they are copied unchanged.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\u0027"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;  // never "</script>" inside a page
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += ch;
        }
    }
  }
  return out + "'";
}

}  // namespace korvath
