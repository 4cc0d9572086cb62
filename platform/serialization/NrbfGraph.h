#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvath {

// The fixed schema of a graph in the binary object-serialisation format (MS-NRBF): the classes
// that may appear, each with its members in order. Lists are the format's generic list objects
// (`_items`, `_size`, `_version`) of texts or of one of the schema's classes.
enum class NrbfType { String, Int32, Boolean, StringList, ObjectList };

struct NrbfMember {
  std::string name;
  NrbfType type = NrbfType::Int32;
  std::string elementClass;  // ObjectList: the class of its entries
};

struct NrbfClass {
  std::string name;  // as the format names it; nested classes use "+" ("User+RivalData")
  std::vector<NrbfMember> members;
};

struct NrbfSchema {
  std::string library;  // the library record's name, written for the schema's classes
  std::string root;     // the class of the root object
  std::vector<NrbfClass> classes;

  const NrbfClass* Find(std::string_view className) const;  // null when not in the schema
};

struct NrbfObject;

// One member's value: the field its member's type uses is the one that counts.
struct NrbfValue {
  std::string text;
  bool null = false;  // a text that is null, not empty
  int32_t number = 0;
  bool flag = false;
  std::vector<std::string> strings;
  std::vector<NrbfObject> objects;

  static NrbfValue Text(std::string value);
  static NrbfValue NullText();
  static NrbfValue Int(int32_t value);
  static NrbfValue Bool(bool value);
  static NrbfValue Strings(std::vector<std::string> value);
  static NrbfValue Objects(std::vector<NrbfObject> value);
};

struct NrbfField {
  std::string name;
  NrbfValue value;
};

// One object of a graph: its class and its members' values in the class's member order.
struct NrbfObject {
  std::string className;
  std::vector<NrbfField> fields;

  NrbfObject& Add(std::string name, NrbfValue value);
  // The value of a member; a name the object does not have is a fatal error (a fault in the caller).
  const NrbfValue& Get(std::string_view name) const;
};

}  // namespace korvath
