// Feeds arbitrary bytes to the save file reader: it must refuse or read, never crash, and what
// it reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "metagame/LocalUserData.h"

using korvath::LocalUserData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<LocalUserData> save = LocalUserData::Read(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!save) return 0;
  std::string bytes = save->Write();
  std::optional<LocalUserData> again = LocalUserData::Read(bytes, error);
  if (!again || again->Write() != bytes) __builtin_trap();
  save->ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return 0;
}
