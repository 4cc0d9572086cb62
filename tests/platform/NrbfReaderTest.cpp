/*
 * Checks the reader with bytes from two sources: NrbfWriter for the round trip and for truncated
 * files, NrbfBuilder for hand-made files that are valid or damaged in one chosen way. Schema
 * describes the Box they are read against, and Head and WithLists write the common opening, so a
 * case adds just the records it is about. A refusal is an empty optional plus an error text. The
 * table of damaged files compares that text exactly, so a file refused for another reason fails
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serialization/NrbfReader.h"
#include "platform/serialization/NrbfWriter.h"
#include "tests/platform/NrbfBuilder.h"

using namespace korvath;

namespace {

using B = NrbfBuilder;

// Used both in the schema and in the hand-written library records and list names, so the two
// agree.
constexpr const char* kLib = "Boxes, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

const NrbfSchema& Schema() {
  static const NrbfSchema schema{kLib,
                                 "Box",
                                 {{"Box",
                                   {{"name", NrbfType::String, ""},
                                    {"count", NrbfType::Int32, ""},
                                    {"tags", NrbfType::StringList, ""},
                                    {"items", NrbfType::ObjectList, "Box+Item"}}},
                                  {"Box+Item", {{"id", NrbfType::String, ""}, {"on", NrbfType::Boolean, ""}}}}};
  return schema;
}

NrbfObject Item(const std::string& id, bool on) {
  NrbfObject o{"Box+Item", {}};
  o.Add("id", NrbfValue::Text(id)).Add("on", NrbfValue::Bool(on));
  return o;
}

NrbfObject Sample() {
  NrbfObject box{"Box", {}};
  // The values aim at edges: a negative number, an empty text that must not vanish, and both
  // states of the flag.
  box.Add("name", NrbfValue::Text("crate"))
      .Add("count", NrbfValue::Int(-7))
      .Add("tags", NrbfValue::Strings({"a", "", std::string(300, 'b')}))  // a length of two 7-bit groups
      .Add("items", NrbfValue::Objects({Item("x", true), Item("y", false)}));
  return box;
}

std::vector<B::Member> BoxMembers() {
  // Mirrors the members of Box in Schema(), in name, type and order. The refusal cases change one
  // entry to get a single mismatch.
  return {B::Text("name"), B::Int("count"), B::SystemClass("tags", B::StringList()),
          B::SystemClass("items", B::ListOf("Box+Item", kLib))};
}

// The head of a hand-built file: header, library, the root's class record.
B Head() {
  B b;
  // Ids 1 and 2 are taken here, so later records start at 3. No member values are written yet: the
  // caller must append name, count, tags and items in that order.
  b.Header().Library(2, kLib).ClassRecord(1, "Box", BoxMembers(), 2);
  return b;
}

// A file whose root refers to lists 4 and 5, with the records `lists` writes after it.
std::string WithLists(const std::function<void(B&)>& lists) {
  B b = Head();
  // The four member values of the root. 4 and 5 are forward references, which the records added by
  // the callback have to satisfy.
  b.String(3, "crate").Int(1).Ref(4).Ref(5);
  lists(b);
  b.End();
  return b.bytes;
}

// Each list holds an array reference, a size and a version. The arrays need separate ids because
// one holds texts and the other holds items.
void EmptyLists(B& b) {
  b.ListRecord(4, B::StringList(), B::Strings("_items")).Ref(6).Int(0).Int(0);
  b.ListRecord(5, B::ListOf("Box+Item", kLib), B::Class("_items", "Box+Item[]", 2)).Ref(7).Int(0).Int(0);
  b.StringArray(6, 0).ClassArray(7, 0, "Box+Item", 2);
}

std::optional<NrbfObject> Read(const std::string& bytes, std::string& error) {
  return NrbfReader::Read(bytes, Schema(), error);
}

TEST(NrbfReader, ReadsWhatTheWriterWrote) {
  std::string bytes = NrbfWriter::Write(Sample(), Schema());
  std::string error;
  std::optional<NrbfObject> box = Read(bytes, error);
  ASSERT_TRUE(box) << error;
  EXPECT_EQ(box->Get("name").text, "crate");
  EXPECT_EQ(box->Get("count").number, -7);
  EXPECT_EQ(box->Get("tags").strings, (std::vector<std::string>{"a", "", std::string(300, 'b')}));
  ASSERT_EQ(box->Get("items").objects.size(), 2u);
  EXPECT_EQ(box->Get("items").objects[1].Get("id").text, "y");
  EXPECT_TRUE(box->Get("items").objects[0].Get("on").flag);
  // Writing the result again must give the same bytes, which catches a lost or altered value that
  // the single checks above miss.
  EXPECT_EQ(NrbfWriter::Write(*box, Schema()), bytes);
  // A hand-built file with nothing wrong is accepted, so the refusals in the later test come from
  // the damage and not from the shared opening.
  EXPECT_TRUE(Read(WithLists(EmptyLists), error)) << error;
}

TEST(NrbfReader, EveryCutShortFileIsRefused) {
  std::string bytes = NrbfWriter::Write(Sample(), Schema());
  // Runs from the empty file to one lacking just its last byte, so even a missing end record must
  // be noticed.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Read(bytes.substr(0, n), error)) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(NrbfReader, RefusesWhatTheSchemaDoesNotHold) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Like Head, but with the class name and members left open. Id 1 stays the root.
  auto headWith = [](const std::string& cls, const std::vector<B::Member>& members) {
    B b;
    b.Header().Library(2, kLib).ClassRecord(1, cls, members, 2);
    return b;
  };
  std::vector<Case> cases;
  {
    B b = headWith("Crate", BoxMembers());
    // The values still fit the layout, with nulls for both lists, so the class name is the one
    // thing wrong.
    b.String(3, "x").Int(1).Null().Null().End();
    cases.push_back({"unknown class", b.bytes, "class Crate where Box belongs"});
  }
  {
    std::vector<B::Member> members = BoxMembers();
    members[1] = B::Text("count");
    B b = headWith("Box", members);
    // The count is written as a text as well, to match the changed layout. The records agree with
    // each other and only the schema disagrees.
    b.String(3, "x").String(4, "1").Null().Null().End();
    cases.push_back({"wrong member type", b.bytes, "member count has the wrong type"});
  }
  {
    std::vector<B::Member> members = BoxMembers();
    members.push_back(B::Int("extra"));
    B b = headWith("Box", members);
    b.String(3, "x").Int(1).Null().Null().Int(2).End();
    cases.push_back({"extra member", b.bytes, "class Box has other members"});
  }
  {
    std::vector<B::Member> members = BoxMembers();
    members[0] = B::Text("title");
    B b = headWith("Box", members);
    b.String(3, "x").Int(1).Null().Null().End();
    cases.push_back({"missing member", b.bytes, "member name missing"});
  }
  cases.push_back({"unknown record", WithLists([](B& b) { b.Byte(0x08).Int(4); }), "unexpected record type 8"});
  cases.push_back({"dangling reference", WithLists([](B& b) {
                     b.ListRecord(4, B::StringList(), B::Strings("_items")).Ref(99).Int(0).Int(0);
                   }),
                   "dangling reference"});
  cases.push_back({"list that is itself", WithLists([](B& b) {
                     b.ListRecord(4, B::StringList(), B::Strings("_items")).Ref(6).Int(0).Int(0).StringArray(6, 0);
                     // List 5 uses array 7, whose single element refers back to list 5. Following
                     // references without a cycle check would never end.
                     b.ListRecord(5, B::ListOf("Box+Item", kLib), B::Class("_items", "Box+Item[]", 2)).Ref(7).Int(1).Int(0);
                     b.ClassArray(7, 1, "Box+Item", 2).Ref(5);
                   }),
                   "reference cycle"});
  cases.push_back({"list of the wrong items", WithLists([](B& b) {
                     b.ListRecord(4, B::StringList(), B::Strings("_items")).Ref(6).Int(0).Int(0);
                     // Points at the text array instead of an array of items. That array exists
                     // and is empty, so neither a dangling reference nor a bad size can be the
                     // reason.
                     b.ListRecord(5, B::ListOf("Box+Item", kLib), B::Class("_items", "Box+Item[]", 2)).Ref(6).Int(0).Int(0);
                     b.StringArray(6, 0);
                   }),
                   "list items holds the wrong items"});
  cases.push_back({"size beyond the items", WithLists([](B& b) {
                     // The list claims two items while its array has room for one.
                     b.ListRecord(4, B::StringList(), B::Strings("_items")).Ref(6).Int(2).Int(0).StringArray(6, 1).Null();
                   }),
                   "list tags has a bad size"});
  // Claims 1048576 elements and supplies none. The expected reason is the length, so it must be
  // checked before the elements are read.
  cases.push_back({"array too long", WithLists([](B& b) { b.StringArray(4, 1 << 20); }), "bad array length"});
  cases.push_back({"null run past the end", WithLists([](B& b) { b.StringArray(4, 3).Nulls(4); }), "bad null run"});
  // No characters follow the length, so the limit has to be tested before the text is fetched.
  cases.push_back({"text too long", WithLists([](B& b) { b.Byte(0x06).Int(4).Length(70000); }), "text too long"});
  {
    // A record written inside a record inside a record...: each list's items are a list again.
    B b = Head();
    b.String(3, "x").Int(1);
    // Each turn opens a Box with the root's layout and writes its name and count. Its third value,
    // tags, is then the record that the next turn writes, which puts twelve objects inside one
    // another.
    for (int depth = 0; depth < 12; ++depth) b.ClassWithId(10 + depth, 1).Null().Int(0);
    b.End();
    cases.push_back({"nested too deep", b.bytes, "nested too deep"});
  }
  cases.push_back({"oversized file", std::string(NrbfReader::kMaxBytes + 1, '\0'), "file too large"});
  cases.push_back({"no header", std::string("\x0b"), "no header"});

  for (const Case& c : cases) {
    // Fresh for each case, so a message from the previous one can't satisfy the comparison.
    std::string error;
    EXPECT_FALSE(Read(c.bytes, error)) << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
  }
}

TEST(NrbfReader, SharedReferencesCannotMultiplyTheGraphWithoutBound) {
  // Every item's tags are a list of the same 60000 texts: 60000 × 60000 values from a few bytes.
  const NrbfSchema schema{kLib,
                          "Box",
                          {{"Box", {{"items", NrbfType::ObjectList, "Box+Item"}}},
                           {"Box+Item", {{"tags", NrbfType::StringList, ""}}}}};
  B b;
  b.Header().Library(2, kLib).ClassRecord(1, "Box", {B::SystemClass("items", B::ListOf("Box+Item", kLib))}, 2).Ref(3);
  // 60000 is accepted as a length for each list by itself; it is the product, 3.6 billion texts,
  // that has to be stopped.
  b.ListRecord(3, B::ListOf("Box+Item", kLib), B::Class("_items", "Box+Item[]", 2)).Ref(4).Int(60000).Int(0);
  b.ClassArray(4, 60000, "Box+Item", 2);
  for (int i = 0; i < 60000; ++i) b.Ref(5);
  b.ClassRecord(5, "Box+Item", {B::SystemClass("tags", B::StringList())}, 2).Ref(6);
  b.ListRecord(6, B::StringList(), B::Strings("_items")).Ref(7).Int(60000).Int(0);
  b.StringArray(7, 60000).String(8, "t");
  // Starts at 1 because the text record above already fills the first element.
  for (int i = 1; i < 60000; ++i) b.Ref(8);
  b.End();
  std::string error;
  EXPECT_FALSE(NrbfReader::Read(b.bytes, schema, error));
  EXPECT_EQ(error, "too large");
}

}  // namespace
