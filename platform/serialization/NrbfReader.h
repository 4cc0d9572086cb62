#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/serialization/NrbfGraph.h"

namespace korvath {

// Reads one graph of the format against a fixed schema, and nothing else: only the schema's
// classes with exactly their members and member types, texts, the generic lists of the schema's
// element types, references and nulls. Sizes, counts and nesting are bounded; unknown records or
// classes, wrong types, truncated or oversized input, dangling references and reference cycles
// give none with the reason in `error`. Never resolves a type by its name: names are only compared.
class NrbfReader {
 public:
  static constexpr size_t kMaxBytes = size_t{4} << 20;
  static constexpr size_t kMaxTextBytes = size_t{1} << 16;
  static constexpr size_t kMaxObjects = size_t{1} << 17;
  static constexpr size_t kMaxArrayLength = size_t{1} << 16;
  static constexpr size_t kMaxSlots = size_t{1} << 20;    // all array slots together
  // What one file may read as: few enough values and text bytes that writing it again (shared
  // objects written out once per use) stays within kMaxBytes.
  static constexpr size_t kMaxValues = size_t{1} << 17;
  static constexpr size_t kMaxTextTotal = size_t{1} << 20;
  static constexpr int kMaxNesting = 8;                   // records written inside records
  static constexpr size_t kMaxMembers = 64;

  static std::optional<NrbfObject> Read(std::string_view bytes, const NrbfSchema& schema, std::string& error);
};

}  // namespace korvath
