/*
 * Splits a server URL into host and port, yielding no address unless all of it fits.
 */
#include "platform/network/ServerAddress.h"

#include <charconv>
#include <string_view>

namespace korvath {

std::optional<ServerAddress> ServerAddress::Parse(const std::string& url) {
  std::string rest;
  // Without a known scheme, rest stays empty and fails the colon check below.
  for (std::string_view scheme : {"ws://", "http://"})
    if (url.rfind(scheme, 0) == 0) rest = url.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  size_t colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0 || rest.find('/') != std::string::npos) return std::nullopt;
  ServerAddress address;
  address.host = rest.substr(0, colon);
  std::string_view port = std::string_view(rest).substr(colon + 1);
  unsigned value = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The end check refuses "80x", and the range check keeps the cast from wrapping 65536 to 0.
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
    return std::nullopt;
  address.port = static_cast<uint16_t>(value);
  return address;
}

}  // namespace korvath
