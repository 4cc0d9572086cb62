/*
 * Serializes an NrbfObject graph by working through a queue instead of recursing. Write emits the
 * header and library record, queues the root and loops: each step puts out one object, list or
 * array and queues what it refers to, under ids drawn in advance. Ids of classes and of empty
 * arrays are remembered so that later records can point back to them. The buffer, id counter and
 * those maps belong to one run, so a GraphWriter serves a single Write call.
 */
#include "platform/serialization/NrbfWriter.h"

#include <deque>
#include <map>

#include "platform/runtime/Log.h"
#include "platform/serialization/NrbfFormat.h"

namespace korvath {

namespace {

using namespace nrbf;

[[noreturn]] void Fault(const std::string& message) {
  Log::Error("save writer: " + message);
  throw FatalError(message);
}

class GraphWriter {
 public:
  explicit GraphWriter(const NrbfSchema& schema) : schema_(schema) {}

  std::string Write(const NrbfObject& root) {
    Byte(SerializedStreamHeader);
    Int(kRootId);
    Int(-1);  // header id
    Int(1);   // major version
    Int(0);   // minor version
    // Ids are drawn as things are met: 1 for the root, 2 for the library. If the root has a text
    // member and then a list of two texts, the text takes 3, the list 4, its array 5 and the
    // entries 6 and 7.
    int32_t rootId = NextId();
    libraryId_ = NextId();
    Byte(BinaryLibrary);
    Int(libraryId_);
    Text(schema_.library);
    queue_.push_back({Pending::Object, rootId, &root, nullptr, nullptr});
    while (!queue_.empty()) {
      Pending next = queue_.front();
      queue_.pop_front();
      switch (next.kind) {
        case Pending::Object: WriteObject(*next.object, next.id); break;
        case Pending::List: WriteList(*next.list, *next.member, next.id); break;
        case Pending::Array: WriteArray(*next.list, *next.member, next.id); break;
      }
    }
    Byte(MessageEnd);
    return std::move(out_);
  }

 private:
  // Object entries use `object`; List and Array entries use `list` and `member`. The pointers lead
  // into the caller's graph and schema, which must stay unchanged until the queue is empty.
  struct Pending {
    enum Kind { Object, List, Array } kind;
    int32_t id;
    const NrbfObject* object;
    const NrbfValue* list;
    const NrbfMember* member;
  };

  int32_t NextId() { return nextId_++; }
  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Int(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
  }
  // A length-prefixed text: the byte count in 7-bit groups, low group first, then the UTF-8 bytes.
  void Text(const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    // A do loop, so that length 0 still puts out one zero byte. 200 goes out as C8 01: its low
    // seven bits, 0x48, with the high bit set, then 1.
    do {
      uint8_t group = n & 0x7F;
      n >>= 7;
      Byte(n ? group | 0x80 : group);
    } while (n);
    out_ += s;
  }
  void Reference(int32_t id) {
    Byte(MemberReference);
    Int(id);
  }
  void InlineString(const std::string& s) {
    Byte(BinaryObjectString);
    Int(NextId());
    Text(s);
  }

  // The short record when the class was written before; true when its full record is needed.
  bool ClassHeader(const std::string& className, int32_t id) {
    auto known = classIds_.find(className);
    if (known != classIds_.end()) {
      Byte(ClassWithId);
      Int(id);
      Int(known->second);
      return false;
    }
    // Later short records will name this id, so a caller that gets true has to write the full
    // class record under it.
    classIds_[className] = id;
    return true;
  }

  void WriteObject(const NrbfObject& object, int32_t id) {
    const NrbfClass* cls = schema_.Find(object.className);
    if (!cls) Fault("class " + object.className + " is not in the schema");
    // Values go out by position, without names, so the fields must line up with the schema's
    // members. Both checks come before the first byte of this record.
    if (object.fields.size() != cls->members.size()) Fault(object.className + " has the wrong member count");
    for (size_t i = 0; i < cls->members.size(); ++i)
      if (object.fields[i].name != cls->members[i].name) Fault(object.className + " member " + object.fields[i].name + " out of order");
    if (ClassHeader(cls->name, id)) {
      Byte(ClassWithMembersAndTypes);
      Int(id);
      Text(cls->name);
      Int(static_cast<int32_t>(cls->members.size()));
      for (const NrbfMember& m : cls->members) Text(m.name);
      for (const NrbfMember& m : cls->members) Byte(MemberBinaryType(m));
      // The type details follow all the type bytes, in member order; a String member adds nothing
      // here.
      for (const NrbfMember& m : cls->members) {
        if (m.type == NrbfType::Int32) Byte(Int32);
        if (m.type == NrbfType::Boolean) Byte(Boolean);
        if (m.type == NrbfType::StringList || m.type == NrbfType::ObjectList) Text(ListTypeName(m, schema_.library));
      }
      Int(libraryId_);
    }
    for (size_t i = 0; i < cls->members.size(); ++i) {
      const NrbfMember& m = cls->members[i];
      const NrbfValue& v = object.fields[i].value;
      switch (m.type) {
        case NrbfType::String:
          if (v.null) Byte(ObjectNull);
          else InlineString(v.text);
          break;
        case NrbfType::Int32: Int(v.number); break;
        case NrbfType::Boolean: Byte(v.flag ? 1 : 0); break;
        case NrbfType::StringList:
        case NrbfType::ObjectList: {
          // Queuing the list instead of nesting it keeps record nesting at one level, for texts in
          // place, however deep the graph is. An empty list gets its own object too.
          int32_t listId = NextId();
          Reference(listId);
          queue_.push_back({Pending::List, listId, nullptr, &v, &m});
          break;
        }
      }
    }
  }

  // Has to agree with the details WriteObject puts out: Primitive promises a primitive code,
  // SystemClass a type name, String nothing.
  static uint8_t MemberBinaryType(const NrbfMember& m) {
    switch (m.type) {
      case NrbfType::String: return String;
      case NrbfType::Int32:
      case NrbfType::Boolean: return Primitive;
      case NrbfType::StringList:
      case NrbfType::ObjectList: return SystemClass;  // the list class lives in the system library
    }
    return Primitive;
  }

  static size_t Count(const NrbfValue& list, const NrbfMember& m) {
    return m.type == NrbfType::StringList ? list.strings.size() : list.objects.size();
  }

  void WriteList(const NrbfValue& list, const NrbfMember& m, int32_t id) {
    bool strings = m.type == NrbfType::StringList;
    if (!strings && !schema_.Find(m.elementClass)) Fault("class " + m.elementClass + " is not in the schema");
    // The type name includes the element, so lists of different element types each get a full
    // class record the first time.
    if (ClassHeader(ListTypeName(m, schema_.library), id)) {
      Byte(SystemClassWithMembersAndTypes);
      Int(id);
      Text(ListTypeName(m, schema_.library));
      Int(3);
      Text(kListItems);
      Text(kListSize);
      Text(kListVersion);
      Byte(strings ? StringArray : Class);
      Byte(Primitive);
      Byte(Primitive);
      if (!strings) {
        Text(m.elementClass + "[]");
        Int(libraryId_);
      }
      Byte(Int32);
      Byte(Int32);
    }
    size_t count = Count(list, m);
    if (count == 0) {
      // The one shared empty array of this element type.
      auto shared = emptyArrays_.find(ElementClass(m));
      if (shared != emptyArrays_.end()) {
        Reference(shared->second);
      } else {
        int32_t arrayId = NextId();
        // Noted before the array itself is written, so another empty list met while it waits in
        // the queue refers to the same id.
        emptyArrays_[ElementClass(m)] = arrayId;
        Reference(arrayId);
        queue_.push_back({Pending::Array, arrayId, nullptr, &list, &m});
      }
    } else {
      int32_t arrayId = NextId();
      Reference(arrayId);
      queue_.push_back({Pending::Array, arrayId, nullptr, &list, &m});
    }
    // Values follow the member order declared above: the items reference, this size, then the
    // version.
    Int(static_cast<int32_t>(count));
    Int(0);  // _version: a list copied whole has had no changes
  }

  void WriteArray(const NrbfValue& list, const NrbfMember& m, int32_t id) {
    auto count = static_cast<int32_t>(Count(list, m));
    if (m.type == NrbfType::StringList) {
      Byte(ArraySingleString);
      Int(id);
      Int(count);
      for (const std::string& s : list.strings) InlineString(s);
      return;
    }
    Byte(BinaryArray);
    Int(id);
    Byte(kSingleArray);
    Int(1);  // rank
    Int(count);
    Byte(Class);
    Text(m.elementClass);
    Int(libraryId_);
    for (const NrbfObject& o : list.objects) {
      // The array record declares one element class for all its entries, so an object of another
      // class cannot go in.
      if (o.className != m.elementClass) Fault("a " + o.className + " in a list of " + m.elementClass);
      int32_t objectId = NextId();
      Reference(objectId);
      queue_.push_back({Pending::Object, objectId, &o, nullptr, nullptr});
    }
  }

  const NrbfSchema& schema_;
  std::string out_;
  int32_t nextId_ = 1;
  int32_t libraryId_ = 0;
  std::deque<Pending> queue_;
  std::map<std::string, int32_t> classIds_;     // class name → the object whose record defined it
  std::map<std::string, int32_t> emptyArrays_;  // element class → the shared empty array
};

}  // namespace

std::string NrbfWriter::Write(const NrbfObject& root, const NrbfSchema& schema) {
  if (root.className != schema.root) Fault("the root must be a " + schema.root);
  return GraphWriter(schema).Write(root);
}

}  // namespace korvath
