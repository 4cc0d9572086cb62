/*
 * Turns serialized bytes into one NrbfObject graph in two passes. RecordReader walks the records
 * through a Cursor and files each object by id, leaving references as bare numbers because a
 * record may point to an id defined later. GraphResolver then starts at the root id and follows
 * those numbers, checking classes, members and types against the schema as it copies values out.
 * It reads the first pass's table by reference, so ReadAll has to finish before Root runs. A
 * failed check in either pass throws Refused, which Read turns into an error text and an empty
 * result.
 */
#include "platform/serialization/NrbfReader.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/serialization/NrbfFormat.h"

namespace korvath {

namespace {

using namespace nrbf;

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Refuse(const std::string& why) { throw Refused(why); }

// A member's or an array slot's value as read: a number, a flag, or the id of an object.
struct Slot {
  // `value` is the number itself, 0 or 1 for a flag, or an object id for Ref. It stays 0 for Null,
  // so check `kind` before using it as an id.
  enum Kind { Null, Number, Flag, Ref } kind = Null;
  int32_t value = 0;
};

struct MemberType {
  uint8_t binaryType = 0;
  uint8_t primitive = 0;
  std::string className;  // SystemClass and Class
};

// names[i] and types[i] describe the same member, and slots[i] of an instance holds its value, so
// all three must keep one order. Instances read through ClassWithId share the ClassInfo of the
// defining record.
struct ClassInfo {
  std::string name;
  std::vector<std::string> names;
  std::vector<MemberType> types;
};

struct ReadObject {
  enum Kind { Text, Instance, Array } kind = Text;
  std::string text;
  std::shared_ptr<const ClassInfo> info;  // Instance
  std::string elementClass;               // Array
  std::vector<Slot> slots;                // members or array entries
};

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) Refuse("truncated");
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  // Four bytes, lowest first: 2C 01 00 00 gives 300 and FF FF FF FF gives -1. Shifting them
  // together makes the result independent of the machine's byte order.
  int32_t Int() {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(u);
  }
  // The length comes in 7-bit groups, lowest first; a set high bit says that another group
  // follows. AC 02 reads as 0x2C (44) plus 2 << 7 (256), so 300 bytes of text follow.
  std::string Text() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      // Five groups, at shifts 0 to 28, cover 32 bits; a sixth would shift a 32-bit value by 35,
      // which is undefined.
      if (shift > 28) Refuse("bad text length");
      uint8_t group = Byte();
      length |= static_cast<uint32_t>(group & 0x7F) << shift;
      if (!(group & 0x80)) break;
    }
    if (length > NrbfReader::kMaxTextBytes) Refuse("text too long");
    // Compared with what is left, so no sum can overflow. The subtraction cannot wrap either,
    // because pos_ advances only after a check and never passes the end.
    if (length > bytes_.size() - pos_) Refuse("truncated");
    std::string s(bytes_.substr(pos_, length));
    pos_ += length;
    return s;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Pass one: every record into a table of objects by id.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : in_(bytes) {}

  int32_t rootId = 0;
  std::map<int32_t, ReadObject> objects;

  // Input that stops before MessageEnd is refused as truncated by Byte. The root id is just stored
  // here; whether such an object exists shows in the second pass.
  void ReadAll() {
    if (in_.Byte() != SerializedStreamHeader) Refuse("no header");
    rootId = in_.Int();
    in_.Int();  // header id
    int32_t major = in_.Int();
    int32_t minor = in_.Int();
    if (major != 1 || minor != 0) Refuse("unknown format version");
    for (;;) {
      uint8_t record = in_.Byte();
      if (record == MessageEnd) return;
      if (record == BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      ReadRecord(record, 0);
    }
  }

 private:
  void ReadLibrary() {
    int32_t id = in_.Int();
    in_.Text();
    if (!libraries_.insert(id).second) Refuse("library id used twice");
  }

  int32_t NewObject(int32_t id, ReadObject object) {
    if (objects.size() >= NrbfReader::kMaxObjects) Refuse("too many objects");
    if (!objects.emplace(id, std::move(object)).second) Refuse("object id used twice");
    return id;
  }

  // A record that makes an object; returns its id.
  int32_t ReadRecord(uint8_t record, int depth) {
    // Top-level records have depth 0 and ReadValue adds one per level, so eight nested levels pass
    // and a ninth is refused. This bounds the recursion through ReadInstance and ReadArray.
    if (depth > NrbfReader::kMaxNesting) Refuse("nested too deep");
    switch (record) {
      case BinaryObjectString: {
        int32_t id = in_.Int();
        ReadObject text;
        text.text = in_.Text();
        return NewObject(id, std::move(text));
      }
      case ClassWithMembersAndTypes:
      case SystemClassWithMembersAndTypes: {
        int32_t id = in_.Int();
        auto info = std::make_shared<ClassInfo>();
        info->name = in_.Text();
        int32_t count = in_.Int();
        if (count < 0 || static_cast<size_t>(count) > NrbfReader::kMaxMembers) Refuse("bad member count");
        for (int32_t i = 0; i < count; ++i) info->names.push_back(in_.Text());
        info->types.resize(static_cast<size_t>(count));
        // The type bytes of all members come first and the details of those types after them,
        // hence two loops. Merged into one, they would take a class name or primitive code for the
        // next member's type.
        for (MemberType& t : info->types) t.binaryType = in_.Byte();
        for (MemberType& t : info->types) ReadTypeInfo(t);
        // The system variant carries no library id. The && keeps in_.Int() from running for it,
        // where it would swallow the first four bytes of the member values.
        if (record == ClassWithMembersAndTypes && !libraries_.count(in_.Int())) Refuse("unknown library");
        // Entered before the members are read, so that an object nested in this one can already
        // name it through ClassWithId.
        classes_[id] = info;
        return ReadInstance(id, info, depth);
      }
      case ClassWithId: {
        int32_t id = in_.Int();
        auto known = classes_.find(in_.Int());
        if (known == classes_.end()) Refuse("unknown class reference");
        return ReadInstance(id, known->second, depth);
      }
      case ArraySingleString: {
        int32_t id = in_.Int();
        int32_t length = in_.Int();
        return ReadArray(id, length, kStringClass, depth);
      }
      case BinaryArray: {
        int32_t id = in_.Int();
        // Relies on left-to-right evaluation: the array kind byte is read first, then the rank.
        if (in_.Byte() != kSingleArray || in_.Int() != 1) Refuse("only one-dimensional arrays");
        int32_t length = in_.Int();
        MemberType element;
        element.binaryType = in_.Byte();
        ReadTypeInfo(element);
        std::string elementClass;
        if (element.binaryType == String) elementClass = kStringClass;
        else if (element.binaryType == Class || element.binaryType == SystemClass) elementClass = element.className;
        else Refuse("unsupported array element type");
        return ReadArray(id, length, elementClass, depth);
      }
      default: Refuse("unexpected record type " + std::to_string(record));
    }
  }

  // Reads what follows a type byte: one byte for Primitive, a name for SystemClass, a name and a
  // library id for Class, nothing for the other accepted types. Consuming the wrong amount would
  // shift the reads after it.
  void ReadTypeInfo(MemberType& t) {
    switch (t.binaryType) {
      case Primitive:
        t.primitive = in_.Byte();
        if (t.primitive != Int32 && t.primitive != Boolean) Refuse("unsupported primitive type");
        break;
      case SystemClass: t.className = in_.Text(); break;
      case Class:
        t.className = in_.Text();
        if (!libraries_.count(in_.Int())) Refuse("unknown library");
        break;
      case String:
      case Object:
      case ObjectArray:
      case StringArray: break;
      default: Refuse("unsupported member type");
    }
  }

  // Primitive values carry no tag: the class's type list alone decides whether four bytes, one
  // byte or a whole record comes next. The slot's kind therefore fits the declared type, which
  // ResolveMember relies on.
  int32_t ReadInstance(int32_t id, const std::shared_ptr<const ClassInfo>& info, int depth) {
    ReadObject instance;
    instance.kind = ReadObject::Instance;
    instance.info = info;
    for (const MemberType& t : info->types) {
      Slot slot;
      if (t.binaryType == Primitive) {
        if (t.primitive == Int32) slot = {Slot::Number, in_.Int()};
        else slot = {Slot::Flag, in_.Byte() != 0};
      } else {
        slot = ReadValue(in_.Byte(), depth);
      }
      instance.slots.push_back(slot);
    }
    return NewObject(id, std::move(instance));
  }

  // A value that is an object: null, a reference, or a record written in place.
  Slot ReadValue(uint8_t record, int depth) {
    while (record == BinaryLibrary) {  // a library record may come just before the first object that needs it
      ReadLibrary();
      record = in_.Byte();
    }
    if (record == ObjectNull) return {};
    if (record == MemberReference) return {Slot::Ref, in_.Int()};
    return {Slot::Ref, ReadRecord(record, depth + 1)};
  }

  int32_t ReadArray(int32_t id, int32_t length, std::string elementClass, int depth) {
    if (length < 0 || static_cast<size_t>(length) > NrbfReader::kMaxArrayLength) Refuse("bad array length");
    // The length is bounded above, so this sum cannot overflow, and the total over all arrays is
    // checked before reserve takes memory for this one.
    slots_ += static_cast<size_t>(length);
    if (slots_ > NrbfReader::kMaxSlots) Refuse("too many array entries");
    ReadObject array;
    array.kind = ReadObject::Array;
    array.elementClass = std::move(elementClass);
    array.slots.reserve(static_cast<size_t>(length));
    while (array.slots.size() < static_cast<size_t>(length)) {
      uint8_t record = in_.Byte();
      size_t nulls = 0;
      if (record == ObjectNullMultiple256) nulls = in_.Byte();
      else if (record == ObjectNullMultiple) nulls = static_cast<uint32_t>(in_.Int());
      else {
        array.slots.push_back(ReadValue(record, depth));
        continue;
      }
      // A run must fit the slots still free: with length 5 and two filled, 3 nulls pass and 4 are
      // refused. A negative count became a large unsigned number above and fails here too.
      if (nulls == 0 || nulls > static_cast<size_t>(length) - array.slots.size()) Refuse("bad null run");
      array.slots.resize(array.slots.size() + nulls);
    }
    return NewObject(id, std::move(array));
  }

  Cursor in_;
  std::set<int32_t> libraries_;
  std::map<int32_t, std::shared_ptr<const ClassInfo>> classes_;  // by the id of the defining object
  size_t slots_ = 0;
};

// Pass two: from the root, the schema says what each object must be.
class GraphResolver {
 public:
  GraphResolver(const RecordReader& records, const NrbfSchema& schema) : records_(records), schema_(schema) {}

  NrbfObject Root() { return ResolveObject(records_.rootId, schema_.root); }

 private:
  const ReadObject& Find(int32_t id, ReadObject::Kind kind) {
    auto it = records_.objects.find(id);
    if (it == records_.objects.end()) Refuse("dangling reference");
    if (it->second.kind != kind) Refuse("object of the wrong kind");
    return it->second;
  }

  // Called for each member and each non-null list entry, on every visit to an object. An object
  // shared by ten lists is copied and counted ten times, so small input that grows through sharing
  // still meets kMaxValues.
  void Count() {
    if (++values_ > NrbfReader::kMaxValues) Refuse("too large");
  }

  // Guards against an object that, through its members, refers back to itself.
  struct Visit {
    Visit(std::set<int32_t>& open, int32_t id) : open_(open), id_(id) {
      if (!open_.insert(id).second) Refuse("reference cycle");
    }
    // An id is open just while it is being resolved, so two references to one object side by side
    // are fine, while one to an enclosing object is not.
    ~Visit() { open_.erase(id_); }
    std::set<int32_t>& open_;
    int32_t id_;
  };

  static size_t MemberIndex(const ClassInfo& info, const std::string& name) {
    size_t found = info.names.size();
    for (size_t i = 0; i < info.names.size(); ++i) {
      if (info.names[i] != name) continue;
      if (found != info.names.size()) Refuse("member " + name + " twice");
      found = i;
    }
    if (found == info.names.size()) Refuse("member " + name + " missing");
    return found;
  }

  NrbfObject ResolveObject(int32_t id, const std::string& className) {
    Visit visit(open_, id);
    const ReadObject& object = Find(id, ReadObject::Instance);
    const ClassInfo& info = *object.info;
    if (info.name != className) Refuse("class " + info.name + " where " + className + " belongs");
    const NrbfClass* cls = schema_.Find(className);
    if (!cls) Refuse("class " + className + " is not known");
    // Equal counts, plus each schema member being found exactly once below, leave no room for an
    // extra member, provided the schema's own names are distinct.
    if (info.names.size() != cls->members.size()) Refuse("class " + className + " has other members");
    NrbfObject out;
    out.className = className;
    for (const NrbfMember& m : cls->members) {
      // Looked up by name because the file may list members in another order. The result follows
      // the schema's order, which NrbfWriter demands.
      size_t index = MemberIndex(info, m.name);
      out.Add(m.name, ResolveMember(m, info.types[index], object.slots[index]));
    }
    return out;
  }

  NrbfValue ResolveMember(const NrbfMember& m, const MemberType& type, const Slot& slot) {
    Count();
    auto wrongType = [&] { Refuse("member " + m.name + " has the wrong type"); };
    switch (m.type) {
      case NrbfType::String:
        if (type.binaryType != String) wrongType();
        return slot.kind == Slot::Null ? NrbfValue::NullText() : NrbfValue::Text(ResolveText(slot));
      case NrbfType::Int32:
        if (type.binaryType != Primitive || type.primitive != Int32) wrongType();
        return NrbfValue::Int(slot.value);
      case NrbfType::Boolean:
        if (type.binaryType != Primitive || type.primitive != Boolean) wrongType();
        return NrbfValue::Bool(slot.value != 0);
      case NrbfType::StringList:
      case NrbfType::ObjectList:
        if ((type.binaryType != SystemClass && type.binaryType != Class) || !IsListOf(type.className, ElementClass(m)))
          wrongType();
        return ResolveList(m, slot);
    }
    wrongType();
    return {};
  }

  std::string ResolveText(const Slot& slot) {
    if (slot.kind == Slot::Null) return "";
    if (slot.kind != Slot::Ref) Refuse("a text that is no object");
    const std::string& text = Find(slot.value, ReadObject::Text).text;
    textBytes_ += text.size();
    if (textBytes_ > NrbfReader::kMaxTextTotal) Refuse("too large");
    return text;
  }

  // "System.Collections.Generic.List`1[[<element>, <library>]]", whatever the library.
  static bool IsListOf(const std::string& typeName, const std::string& element) {
    // The comma ends the element name, so Foo does not match a list of FooBar. The size test below
    // keeps the prefix and the closing brackets from overlapping.
    std::string prefix = std::string(kListPrefix) + element + ",";
    return typeName.size() > prefix.size() + 2 && typeName.compare(0, prefix.size(), prefix) == 0 &&
           typeName.compare(typeName.size() - 2, 2, "]]") == 0;
  }

  // Reads the backing array up to the list's size member and ignores spare capacity: 4 slots with
  // size 3 yield the first 3 entries. If one of those is null the others close up, giving 2
  // results.
  NrbfValue ResolveList(const NrbfMember& m, const Slot& slot) {
    NrbfValue out;
    if (slot.kind == Slot::Null) return out;  // a list never made reads as an empty one
    if (slot.kind != Slot::Ref) Refuse("a list that is no object");
    Visit visit(open_, slot.value);
    const ReadObject& list = Find(slot.value, ReadObject::Instance);
    const ClassInfo& info = *list.info;
    std::string element = ElementClass(m);
    if (!IsListOf(info.name, element) || info.names.size() != 3) Refuse("member " + m.name + " is no list of " + element);
    size_t items = MemberIndex(info, kListItems);
    size_t size = MemberIndex(info, kListSize);
    size_t version = MemberIndex(info, kListVersion);
    const MemberType& itemsType = info.types[items];
    bool itemsOk = m.type == NrbfType::StringList
                       ? itemsType.binaryType == StringArray
                       : (itemsType.binaryType == Class || itemsType.binaryType == SystemClass) &&
                             itemsType.className == element + "[]";
    auto isInt = [](const MemberType& t) { return t.binaryType == Primitive && t.primitive == Int32; };
    if (!itemsOk || !isInt(info.types[size]) || !isInt(info.types[version])) Refuse("list " + m.name + " has the wrong member types");
    const Slot& itemsSlot = list.slots[items];
    int32_t count = list.slots[size].value;
    if (itemsSlot.kind == Slot::Null) {
      if (count != 0) Refuse("list " + m.name + " without items");
      return out;
    }
    const ReadObject& array = Find(itemsSlot.value, ReadObject::Array);
    if (array.elementClass != element) Refuse("list " + m.name + " holds the wrong items");
    if (count < 0 || static_cast<size_t>(count) > array.slots.size()) Refuse("list " + m.name + " has a bad size");
    for (int32_t i = 0; i < count; ++i) {
      const Slot& entry = array.slots[static_cast<size_t>(i)];
      if (entry.kind == Slot::Null) continue;  // a null entry carries nothing
      Count();
      if (m.type == NrbfType::StringList) out.strings.push_back(ResolveText(entry));
      else if (entry.kind == Slot::Ref) out.objects.push_back(ResolveObject(entry.value, element));
      else Refuse("list " + m.name + " holds a number");
    }
    return out;
  }

  const RecordReader& records_;
  const NrbfSchema& schema_;
  std::set<int32_t> open_;
  size_t values_ = 0;
  size_t textBytes_ = 0;  // shared texts count once per use
};

}  // namespace

std::optional<NrbfObject> NrbfReader::Read(std::string_view bytes, const NrbfSchema& schema, std::string& error) {
  if (bytes.size() > kMaxBytes) {
    error = "file too large";
    return std::nullopt;
  }
  try {
    RecordReader records(bytes);
    records.ReadAll();
    return GraphResolver(records, schema).Root();
  } catch (const Refused& refused) {
    error = refused.what();
  } catch (const std::bad_alloc&) {
    error = "too large";
  }
  return std::nullopt;
}

}  // namespace korvath
