/*
 * Builds the values of an object graph and looks up classes and members by name, scanning in order
 * so the first match wins. Each factory sets one field and leaves the others at their defaults;
 * the value does not record which one counts.
 */
#include "platform/serialization/NrbfGraph.h"

#include "platform/runtime/Log.h"

namespace korvath {

const NrbfClass* NrbfSchema::Find(std::string_view className) const {
  for (const NrbfClass& c : classes)
    if (c.name == className) return &c;
  return nullptr;
}

NrbfValue NrbfValue::Text(std::string value) {
  NrbfValue v;
  v.text = std::move(value);
  return v;
}

NrbfValue NrbfValue::NullText() {
  NrbfValue v;
  v.null = true;
  return v;
}

NrbfValue NrbfValue::Int(int32_t value) {
  NrbfValue v;
  v.number = value;
  return v;
}

NrbfValue NrbfValue::Bool(bool value) {
  NrbfValue v;
  v.flag = value;
  return v;
}

NrbfValue NrbfValue::Strings(std::vector<std::string> value) {
  NrbfValue v;
  v.strings = std::move(value);
  return v;
}

NrbfValue NrbfValue::Objects(std::vector<NrbfObject> value) {
  NrbfValue v;
  v.objects = std::move(value);
  return v;
}

NrbfObject& NrbfObject::Add(std::string name, NrbfValue value) {
  fields.push_back({std::move(name), std::move(value)});
  return *this;
}

// The reference points into fields, so a later Add may invalidate it. A missing name is logged,
// then thrown as FatalError.
const NrbfValue& NrbfObject::Get(std::string_view name) const {
  for (const NrbfField& f : fields)
    if (f.name == name) return f.value;
  std::string message = className + " has no member " + std::string(name);
  Log::Error(message);
  throw FatalError(message);
}

}  // namespace korvath
