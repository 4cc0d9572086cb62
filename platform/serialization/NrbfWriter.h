#pragma once

#include <string>

#include "platform/serialization/NrbfGraph.h"

namespace korvath {

// Writes a graph the way the format's own serialiser writes it: the header, the library record,
// the root object, then every object it refers to in the order they were first met (lists, their
// item arrays, the objects in them), class records for the first object of each class and short
// records for the rest, object ids counted from 1 in that order, and the message end. Lists are
// written with as many slots as entries; empty lists of one element type share one empty array,
// as the serialiser's lists do; an empty text member is written as null. An object that does not match the schema is a fatal error.
class NrbfWriter {
 public:
  static std::string Write(const NrbfObject& root, const NrbfSchema& schema);
};

}  // namespace korvath
