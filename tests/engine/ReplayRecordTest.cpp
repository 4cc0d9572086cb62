/*
 * Checks the JSON form of a recorded match: what ToJson writes, and what FromJson accepts,
 * normalises or refuses. Most tests start from one valid sample record, turn it into text, change
 * a single thing and read it back. A refusal is an empty optional together with a message in the
 * error argument. The last test also bounds that message, so that oversized input cannot flood
 * whoever prints it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ReplayLog.h"

using namespace korvath;
using Record = ReplayLog::LogForSerializing;

namespace {

ReplayLog::LogEntry Entry(int id, int pnid, RemoteCallType t, Direction d, int iv) { return {id, pnid, {t, d, iv}}; }

// A valid record that the other tests spoil or extend. The rival cards of player 1 stay empty on
// purpose, so an empty list goes through the round trip too.
Record SampleRecord() {
  Record record;
  record.netPlayer0Cards = {"iron", "theatre"};
  record.netPlayer1Cards = {"stone"};
  record.netPlayer0RivalCards = {"theatre"};
  record.netPlayer0Name = "Alice";
  record.netPlayer1Name = "Bob";
  record.netPlayer0Rival = "ziana";
  record.netPlayer1Rival = "nairi";
  // An entry's id may lag behind its place in the list but not run ahead of it: the ids here are
  // 0, 1, 2, 2, 4, and the second 2 sits at place 3.
  record.log = {Entry(0, 0, RemoteCallType::TYPE_SEED, Direction::NONE, 1234),
                Entry(1, 0, RemoteCallType::TYPE_START_GAME, Direction::NONE, 0),
                Entry(2, 1, RemoteCallType::TYPE_SWIPE, Direction::LEFT, 0),
                Entry(2, 0, RemoteCallType::TYPE_SWIPE, Direction::UPPER_LEFT, 0),  // waited in the queue
                Entry(4, 1, RemoteCallType::TYPE_LEFT_GAME, Direction::NONE, 0)};
  return record;
}

// Compares field by field and in order; the sizes are checked first so that the loop can index
// both lists.
bool SameEntries(const std::vector<ReplayLog::LogEntry>& a, const std::vector<ReplayLog::LogEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].pnid != b[i].pnid || !(a[i].d == b[i].d)) return false;
  return true;
}

}  // namespace

TEST(ReplayRecordTest, WrittenAndReadBackUnchangedWithTheKeysInOrder) {
  Record record = SampleRecord();
  std::string text = record.ToJson();
  // The whole record is a single line of text.
  EXPECT_EQ(text.find('\n'), std::string::npos);

  // The ordered variant keeps the keys as they were written; the plain json type would sort them
  // and hide a changed order.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"netPlayer0Cards", "netPlayer1Cards", "netPlayer0RivalCards",
                                            "netPlayer1RivalCards", "netPlayer0Name", "netPlayer1Name",
                                            "netPlayer0Rival", "netPlayer1Rival", "log"}));
  // These numbers are part of the stored format: SWIPE is 0 and LEFT is 3, so renumbering either
  // enumeration would change the meaning of records already written.
  EXPECT_EQ(json["log"][2].dump(), R"({"id":2,"pnid":1,"d":{"t":0,"d":3,"iv":0}})");  // enumerations as numbers

  std::string error;
  std::optional<Record> back = Record::FromJson(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->netPlayer0Cards, record.netPlayer0Cards);
  EXPECT_EQ(back->netPlayer1Cards, record.netPlayer1Cards);
  EXPECT_EQ(back->netPlayer0RivalCards, record.netPlayer0RivalCards);
  EXPECT_TRUE(back->netPlayer1RivalCards.empty());
  EXPECT_EQ(back->netPlayer0Name, "Alice");
  EXPECT_EQ(back->netPlayer1Name, "Bob");
  EXPECT_EQ(back->netPlayer0Rival, "ziana");
  EXPECT_EQ(back->netPlayer1Rival, "nairi");
  EXPECT_TRUE(SameEntries(back->log, record.log));
  // Writing the record that was read gives the same text again, which also covers fields not
  // compared above.
  EXPECT_EQ(back->ToJson(), text);
}

TEST(ReplayRecordTest, ARecordWithoutRivalsAndTheBuiltInRecordAreAccepted) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(SampleRecord().ToJson());
  // Missing rival keys read as empty names, unlike the missing card list that is refused further
  // down.
  json.erase("netPlayer0Rival");
  json.erase("netPlayer1Rival");
  std::string error;
  std::optional<Record> record = Record::FromJson(json.dump(), error);
  ASSERT_TRUE(record) << error;
  EXPECT_TRUE(record->netPlayer0Rival.empty());

  // The built-in text has to pass the same checks as a foreign one. Its log holds just the seed
  // and the start, with no moves.
  std::optional<Record> builtIn = Record::FromJson(ReplayLog::storedRecord, error);
  ASSERT_TRUE(builtIn) << error;
  ASSERT_EQ(builtIn->log.size(), 2u);
  EXPECT_EQ(builtIn->log[0].d.t, RemoteCallType::TYPE_SEED);
  EXPECT_EQ(builtIn->log[1].d.t, RemoteCallType::TYPE_START_GAME);
}

// A new player's fixed first draft is written only when the match dealt it.
TEST(ReplayRecordTest, TheFirstDraftIsKeptWhenDealt) {
  Record record = SampleRecord();
  std::string error;
  // Without the key the flag reads as false, so leaving it out loses nothing.
  EXPECT_FALSE(Record::FromJson(record.ToJson(), error)->firstDraft);
  EXPECT_EQ(record.ToJson().find("firstDraft"), std::string::npos);
  record.firstDraft = true;
  std::optional<Record> back = Record::FromJson(record.ToJson(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->firstDraft);
  EXPECT_EQ(back->ToJson(), record.ToJson());
}

TEST(ReplayRecordTest, NamesAreCleanedAndCut) {
  // Leading blanks and the tab vanish while single inner blanks stay, then the name is cut to 15
  // characters: "VeryLong Name Indeed" ends after the "I".
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(SampleRecord().ToJson());
  json["netPlayer0Name"] = "  Very\tLong Name Indeed";
  std::string error;
  std::optional<Record> record = Record::FromJson(json.dump(), error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->netPlayer0Name, "VeryLong Name I");
}

TEST(ReplayRecordTest, MalformedRecordsAreRefused) {
  using Json = nlohmann::ordered_json;
  const Json good = Json::parse(SampleRecord().ToJson());
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
  };
  // Each case damages a fresh copy of the good record in one way. The value past 32 bits is 2 to
  // the power of 32: narrowed without a range check it would turn into 0, the very value the
  // sample holds there, and slip through unnoticed.
  const Case cases[] = {
      {"a list", [](Json& j) { j = Json::array(); }},
      {"missing cards", [](Json& j) { j.erase("netPlayer1Cards"); }},
      {"a card that is no text", [](Json& j) { j["netPlayer0Cards"][0] = 7; }},
      {"a card id with a blank", [](Json& j) { j["netPlayer0Cards"][0] = "iron ore"; }},
      {"too many cards", [](Json& j) { j["netPlayer0Cards"] = Json(std::vector<std::string>(513, "iron")); }},
      {"a name that is no text", [](Json& j) { j["netPlayer1Name"] = 3; }},
      {"a log of one entry", [](Json& j) { j["log"].erase(1); }},
      {"a log that starts elsewhere", [](Json& j) { std::swap(j["log"][0], j["log"][1]); }},
      {"a second start", [](Json& j) { j["log"][2]["d"]["t"] = 2; }},
      {"seed 0", [](Json& j) { j["log"][0]["d"]["iv"] = 0; }},
      {"an unknown kind", [](Json& j) { j["log"][2]["d"]["t"] = 4; }},
      {"an unknown direction", [](Json& j) { j["log"][2]["d"]["d"] = 11; }},
      {"a third player", [](Json& j) { j["log"][2]["pnid"] = 2; }},
      {"an id ahead of its place", [](Json& j) { j["log"][2]["id"] = 3; }},
      {"a negative id", [](Json& j) { j["log"][2]["id"] = -1; }},
      {"a value past 32 bits", [](Json& j) { j["log"][2]["d"]["iv"] = 4294967296LL; }},
      {"an entry without its input", [](Json& j) { j["log"][2].erase("d"); }},
      {"a first draft that is no truth value", [](Json& j) { j["firstDraft"] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy for each case, so that the damage of one does not carry over into the next.
    Json spoilt = good;
    c.spoil(spoilt);
    std::string error;
    EXPECT_FALSE(Record::FromJson(spoilt.dump(), error));
    // A refusal has to give a reason, whatever its cause.
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // Text that is cut off or empty must come back as a refusal too, not as an exception that
  // escapes to the caller.
  EXPECT_FALSE(Record::FromJson("{\"netPlayer0Cards\": [", error));
  EXPECT_FALSE(Record::FromJson("", error));
}

TEST(ReplayRecordTest, HostileRecordsAreRefusedBoundedAndWithoutEchoingTheirValues) {
  const std::string good = SampleRecord().ToJson();
  // 50,000 balanced brackets are valid JSON, so only a depth limit turns them away; a reader that
  // recursed once per level could run out of stack.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // Starts at the comma after the first list, so a replacement list can be put in front and the
  // remainder of the record stays valid.
  const std::string rest = good.substr(good.find("],\"netPlayer1Cards\"") + 1);  // after the first list
  std::string deepCard = good;
  // Swaps the opening bracket of the first card list for a bracket, the nested arrays and a comma,
  // which makes them the first element before "iron".
  deepCard.replace(deepCard.find("[\"iron\""), 1, "[" + deep + ",");
  // The expected pieces of text prove which check fired. The record of blanks, for one, would fail
  // to parse anyway, so only "larger than" shows that its size was the reason.
  const Case cases[] = {
      {"50,000 nested arrays in a card list", deepCard, "nested deeper than 8 levels"},
      {"a deep value before the real keys", "{\"junk\":" + deep + "," + good.substr(1), "nested deeper than 8 levels"},
      {"a record past its bound", std::string(Record::MAX_RECORD_BYTES + 1, ' '), "larger than"},
      {"a huge card id", "{\"netPlayer0Cards\":[\"" + std::string(1 << 20, 'x') + "\"]" + rest,
       "holds an unknown card \"xxxxxxxxxxxxxxx\""},
      {"a card that is an object", std::string("{\"netPlayer0Cards\":[{\"a\":[1,2,3]}]") + rest,
       "holds an unknown card a object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Record::FromJson(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 200);
    // The id of 1,048,576 characters must appear in the message only in shortened form.
    EXPECT_LT(error.size(), 200u);
  }
}
