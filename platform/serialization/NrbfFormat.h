#pragma once

#include <cstdint>
#include <string>

#include "platform/serialization/NrbfGraph.h"

namespace korvath::nrbf {

// Record types of the format.
enum Record : uint8_t {
  SerializedStreamHeader = 0x00,
  ClassWithId = 0x01,
  SystemClassWithMembersAndTypes = 0x04,
  ClassWithMembersAndTypes = 0x05,
  BinaryObjectString = 0x06,
  BinaryArray = 0x07,
  MemberReference = 0x09,
  ObjectNull = 0x0A,
  MessageEnd = 0x0B,
  BinaryLibrary = 0x0C,
  ObjectNullMultiple256 = 0x0D,
  ObjectNullMultiple = 0x0E,
  ArraySingleString = 0x11,
};

// Member and element types.
enum BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum PrimitiveType : uint8_t { Boolean = 1, Int32 = 8 };

inline constexpr int32_t kRootId = 1;
inline constexpr uint8_t kSingleArray = 0;  // BinaryArrayTypeEnum: one dimension from 0
inline constexpr const char* kSystemLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr const char* kStringClass = "System.String";
inline constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr const char* kListItems = "_items";
inline constexpr const char* kListSize = "_size";
inline constexpr const char* kListVersion = "_version";

// The element class of a list member ("System.String" for texts).
inline std::string ElementClass(const NrbfMember& member) {
  return member.type == NrbfType::StringList ? kStringClass : member.elementClass;
}

// The generic list's type name, its element type qualified by its library.
inline std::string ListTypeName(const NrbfMember& member, const std::string& library) {
  bool strings = member.type == NrbfType::StringList;
  return std::string(kListPrefix) + ElementClass(member) + ", " + (strings ? kSystemLibrary : library) + "]]";
}

}  // namespace korvath::nrbf
