/*
 * Appends integers, length-prefixed texts and tagged records to one growing byte string; each
 * appending call returns the builder, so a file is written as a chain. Static helpers describe
 * class members, and ClassRecord turns those descriptions into a layout whose values the caller
 * appends afterwards. Ids, counts and references go out exactly as given, with no check, which is
 * what makes damaged files possible.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the records of the binary object-serialisation format one by one, by hand, so that tests
// can build the files another implementation would write (and damaged ones) without our writer.
class NrbfBuilder {
 public:
  // The type decides which other fields are written: primitive for 0, className for 3 and 4,
  // library for 4 alone.
  struct Member {
    std::string name;
    uint8_t type;  // 0 primitive, 1 string, 3 system class, 4 class, 6 string array
    uint8_t primitive = 0;  // 1 boolean, 8 int32
    std::string className = {};
    int32_t library = 0;
  };
  static Member Text(std::string name) { return {std::move(name), 1}; }
  // Overloaded with the writing call below: a text describes an int32 member, a number appends
  // four bytes.
  static Member Int(std::string name) { return {std::move(name), 0, 8}; }
  static Member Bool(std::string name) { return {std::move(name), 0, 1}; }
  static Member SystemClass(std::string name, std::string cls) { return {std::move(name), 3, 0, std::move(cls)}; }
  static Member Class(std::string name, std::string cls, int32_t library) { return {std::move(name), 4, 0, std::move(cls), library}; }
  static Member Strings(std::string name) { return {std::move(name), 6}; }

  static std::string StringList(const std::string& library = kSystem) {
    return "System.Collections.Generic.List`1[[System.String, " + library + "]]";
  }
  static std::string ListOf(const std::string& cls, const std::string& library) {
    return "System.Collections.Generic.List`1[[" + cls + ", " + library + "]]";
  }
  static constexpr const char* kSystem = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

  NrbfBuilder& Byte(uint8_t b) {
    bytes.push_back(static_cast<char>(b));
    return *this;
  }
  NrbfBuilder& Int(int32_t v) {
    // Lowest byte first. The cast to unsigned makes a negative value go out in two's complement,
    // so -7 becomes F9 FF FF FF.
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // Seven bits per byte, lowest group first, with the high bit set while more follow: 300 becomes
  // AC 02. The loop tests at its end so that 0 still writes one byte. Called alone, it can claim a
  // length with no text behind it.
  NrbfBuilder& Length(uint32_t n) {
    do {
      uint8_t group = n & 0x7F;
      n >>= 7;
      Byte(n ? group | 0x80 : group);
    } while (n);
    return *this;
  }
  NrbfBuilder& Chars(const std::string& s) {
    Length(static_cast<uint32_t>(s.size()));
    bytes += s;
    return *this;
  }

  // The root is the id of the object the file stands for, so a later record must carry that id.
  NrbfBuilder& Header(int32_t root = 1) { return Byte(0x00).Int(root).Int(-1).Int(1).Int(0); }
  NrbfBuilder& Library(int32_t id, const std::string& name) { return Byte(0x0C).Int(id).Chars(name); }
  // ClassWithMembersAndTypes (with a library) or SystemClassWithMembersAndTypes (library < 0).
  NrbfBuilder& ClassRecord(int32_t id, const std::string& name, const std::vector<Member>& members, int32_t library) {
    Byte(library < 0 ? 0x04 : 0x05).Int(id).Chars(name).Int(static_cast<int32_t>(members.size()));
    // Three separate passes, because the format stores all names, then all types, then the details
    // of those types that have any. The member values are not written here; the caller appends
    // them in the same order.
    for (const Member& m : members) Chars(m.name);
    for (const Member& m : members) Byte(m.type);
    for (const Member& m : members) {
      if (m.type == 0) Byte(m.primitive);
      if (m.type == 3) Chars(m.className);
      if (m.type == 4) Chars(m.className).Int(m.library);
    }
    if (library >= 0) Int(library);
    return *this;
  }
  // The generic list class: _items, _size, _version.
  NrbfBuilder& ListRecord(int32_t id, const std::string& name, const Member& items) {
    return ClassRecord(id, name, {items, Int("_size"), Int("_version")}, -1);
  }
  // Reuses the layout of an earlier class record, so the member values follow at once.
  NrbfBuilder& ClassWithId(int32_t id, int32_t metadataId) { return Byte(0x01).Int(id).Int(metadataId); }
  NrbfBuilder& String(int32_t id, const std::string& s) { return Byte(0x06).Int(id).Chars(s); }
  NrbfBuilder& Ref(int32_t id) { return Byte(0x09).Int(id); }
  NrbfBuilder& Null() { return Byte(0x0A); }
  // One record stands for several null elements, at most 255 as the count is one byte.
  NrbfBuilder& Nulls(uint8_t count) { return Byte(0x0D).Byte(count); }
  // The caller must append the elements; the length is only a claim.
  NrbfBuilder& StringArray(int32_t id, int32_t length) { return Byte(0x11).Int(id).Int(length); }
  NrbfBuilder& ClassArray(int32_t id, int32_t length, const std::string& cls, int32_t library) {
    // The 4 is the same class type code as in Member, so a class name and library id follow it.
    return Byte(0x07).Int(id).Byte(0).Int(1).Int(length).Byte(4).Chars(cls).Int(library);
  }
  NrbfBuilder& End() { return Byte(0x0B); }

  std::string bytes;
};
