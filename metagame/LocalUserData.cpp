/*
 * Turns the offline profile into the bytes of the save and back, through a generic tree of named
 * values. Write goes from the struct through the ToGraph functions to the binary writer; Read runs
 * the reader and picks the members out of the resulting tree by name; ToJson walks the same tree
 * that Write uses. One schema describes the classes for all three, and the order of the Add calls
 * has to match the order of its member lists. The struct's strings cannot tell null from empty, so
 * Read keeps the paths of the empty ones and the ToGraph functions consult them.
 */
#include "metagame/LocalUserData.h"

#include <algorithm>
#include <set>

#include "platform/serialization/NrbfGraph.h"
#include "platform/serialization/NrbfReader.h"
#include "platform/serialization/NrbfWriter.h"

namespace korvath {

namespace {

// These names tie an object to its class: a graph object carries one as className and the schema
// is searched by it, so both sides must use the same constant.
constexpr const char* kRoot = "LocalUserData";
constexpr const char* kRivalData = "User+RivalData";
constexpr const char* kQuestData = "User+QuestData";
constexpr const char* kOwnedCampaignData = "User+OwnedCampaignData";

NrbfMember Text(const char* name) { return {name, NrbfType::String, ""}; }
NrbfMember Int(const char* name) { return {name, NrbfType::Int32, ""}; }
NrbfMember Bool(const char* name) { return {name, NrbfType::Boolean, ""}; }
NrbfMember Strings(const char* name) { return {name, NrbfType::StringList, ""}; }
NrbfMember Objects(const char* name, const char* element) { return {name, NrbfType::ObjectList, element}; }

// A text as the file holds it: an empty one the file read as "" stays "", any other is null, as a
// text the game never set is written.
struct Texts {
  // Held by reference, so a Texts must not outlive the set it was made from; here that is
  // emptyTexts of the record being converted.
  const std::set<std::string>& empty;
  std::string prefix;
  NrbfValue operator()(const char* member, const std::string& text) const {
    return text.empty() && !empty.count(prefix + member) ? NrbfValue::NullText() : NrbfValue::Text(text);
  }
  // From the root, In("currentQuests", 0) gives the prefix "currentQuests/0/", so the member
  // cardID is looked up as "currentQuests/0/cardID", the form that FindEmptyTexts stores.
  Texts In(const char* list, size_t index) const { return {empty, prefix + list + "/" + std::to_string(index) + "/"}; }
};

NrbfObject ToGraph(const User::RivalData& r, const Texts& text) {
  NrbfObject o{kRivalData, {}};
  o.Add("rivalID", text("rivalID", r.rivalID))
      .Add("xp", NrbfValue::Int(r.xp))
      .Add("excessXP", NrbfValue::Int(r.excessXP))
      .Add("addedXP", NrbfValue::Int(r.addedXP))
      .Add("pinnedCards", NrbfValue::Strings(r.pinnedCards))
      .Add("dirty", NrbfValue::Bool(r.dirty));
  return o;
}

NrbfObject ToGraph(const User::QuestData& q, const Texts& text) {
  NrbfObject o{kQuestData, {}};
  o.Add("questID", text("questID", q.questID))
      .Add("progress", NrbfValue::Int(q.progress))
      .Add("rivalID", text("rivalID", q.rivalID))
      .Add("cardID", text("cardID", q.cardID))
      .Add("rewardRivalID", text("rewardRivalID", q.rewardRivalID))
      .Add("_hasRecentProgress", NrbfValue::Bool(q.HasRecentProgress()));
  return o;
}

NrbfObject ToGraph(const User::OwnedCampaignData& c, const Texts& text) {
  NrbfObject o{kOwnedCampaignData, {}};
  o.Add("campaignID", text("campaignID", c.campaignID))
      .Add("numParts", NrbfValue::Int(c.numParts))
      .Add("levelCompleted", NrbfValue::Int(c.levelCompleted))
      .Add("levelClaimed", NrbfValue::Int(c.levelClaimed));
  return o;
}

// Picks the ToGraph overload by the record's type and gives each entry a Texts for its own index,
// so that equal members of two entries have different paths.
template <class Record>
NrbfValue ObjectList(const char* member, const std::vector<Record>& records, const Texts& text) {
  std::vector<NrbfObject> objects;
  for (size_t i = 0; i < records.size(); ++i) objects.push_back(ToGraph(records[i], text.In(member, i)));
  return NrbfValue::Objects(std::move(objects));
}

// The paths of the empty (not null) texts of an object read from a file.
void FindEmptyTexts(const NrbfObject& o, const std::string& prefix, std::set<std::string>& empty) {
  const NrbfClass* cls = LocalUserData::Schema().Find(o.className);
  for (size_t i = 0; i < cls->members.size(); ++i) {
    const NrbfMember& m = cls->members[i];
    // Fields and members are paired by index, which holds as long as an object's fields stand in
    // schema order.
    const NrbfValue& v = o.fields[i].value;
    // Only single texts are noted; an empty string inside a string list is not.
    if (m.type == NrbfType::String && !v.null && v.text.empty()) empty.insert(prefix + m.name);
    // The second quest is walked with the prefix "currentQuests/1/", so an empty rivalID in it is
    // kept as "currentQuests/1/rivalID".
    for (size_t j = 0; j < v.objects.size(); ++j)
      FindEmptyTexts(v.objects[j], prefix + m.name + "/" + std::to_string(j) + "/", empty);
  }
}

// The numbers are taken as the file has them; of the whole record, just coins and packs are held
// to a range, in Read.
User::RivalData RivalFromGraph(const NrbfObject& o) {
  User::RivalData r(o.Get("rivalID").text);
  r.xp = o.Get("xp").number;
  r.excessXP = o.Get("excessXP").number;
  r.addedXP = o.Get("addedXP").number;
  r.pinnedCards = o.Get("pinnedCards").strings;
  r.dirty = o.Get("dirty").flag;
  return r;
}

User::QuestData QuestFromGraph(const NrbfObject& o) {
  User::QuestData q;
  q.questID = o.Get("questID").text;
  q.progress = o.Get("progress").number;
  q.rivalID = o.Get("rivalID").text;
  q.cardID = o.Get("cardID").text;
  q.rewardRivalID = o.Get("rewardRivalID").text;
  q.SetRecentProgress(o.Get("_hasRecentProgress").flag);
  return q;
}

// Filled by position, so the four values must stay in the order OwnedCampaignData takes them: id,
// parts, level completed, level claimed.
User::OwnedCampaignData CampaignFromGraph(const NrbfObject& o) {
  return {o.Get("campaignID").text, o.Get("numParts").number, o.Get("levelCompleted").number,
          o.Get("levelClaimed").number};
}

// Walks the object by its class, so the members come out in schema order. The ordered_json type
// keeps that order, where the plain json type would sort the keys.
nlohmann::ordered_json GraphJson(const NrbfObject& o) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  const NrbfClass* cls = LocalUserData::Schema().Find(o.className);
  for (size_t i = 0; i < cls->members.size(); ++i) {
    const NrbfValue& v = o.fields[i].value;
    // The index operator creates the key, and the switch then fills the value in place through the
    // reference.
    nlohmann::ordered_json& out = json[o.fields[i].name];
    switch (cls->members[i].type) {
      // A null text becomes JSON null and an empty one "", so the difference kept in emptyTexts
      // stays visible.
      case NrbfType::String: out = v.null ? nlohmann::ordered_json() : nlohmann::ordered_json(v.text); break;
      case NrbfType::Int32: out = v.number; break;
      case NrbfType::Boolean: out = v.flag; break;
      case NrbfType::StringList: out = v.strings; break;
      case NrbfType::ObjectList:
        out = nlohmann::ordered_json::array();
        // Each entry is converted by its own class, found through its className.
        for (const NrbfObject& entry : v.objects) out.push_back(GraphJson(entry));
        break;
    }
  }
  return json;
}

NrbfObject ToGraph(const LocalUserData& d) {
  // Members of the root have no prefix; ObjectList derives the longer ones for the list entries.
  const Texts text{d.emptyTexts, ""};
  NrbfObject o{kRoot, {}};
  o.Add("userID", text("userID", d.userID))
      .Add("displayName", text("displayName", d.displayName))
      .Add("coins", NrbfValue::Int(d.coins))
      .Add("cardPacks", NrbfValue::Int(d.cardPacks))
      .Add("unlockedCards", NrbfValue::Strings(d.unlockedCards))
      .Add("tutorialsCompleted", NrbfValue::Strings(d.tutorialsCompleted))
      .Add("flags", NrbfValue::Strings(d.flags))
      .Add("ownedCampaigns", ObjectList("ownedCampaigns", d.ownedCampaigns, text))
      .Add("currentQuests", ObjectList("currentQuests", d.currentQuests, text))
      .Add("completedIntroQuests", NrbfValue::Strings(d.completedIntroQuests))
      .Add("lastQuestTime", NrbfValue::Int(d.lastQuestTime))
      .Add("lastQuestDismissTime", NrbfValue::Int(d.lastQuestDismissTime))
      .Add("unlockedRivals", ObjectList("unlockedRivals", d.unlockedRivals, text))
      .Add("completedSoloGames", NrbfValue::Int(d.completedSoloGames))
      .Add("serverSaveCount", NrbfValue::Int(d.serverSaveCount))
      .Add("hasLocalSave", NrbfValue::Bool(d.hasLocalSave));
  return o;
}

}  // namespace

const NrbfSchema& LocalUserData::Schema() {
  // Built once, on the first call, and shared by all callers. A member added here also needs its
  // Add at the same place in the matching ToGraph and its Get where that class is read back.
  static const NrbfSchema schema{
      "Korvath, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
      kRoot,
      {
          {kRoot,
           {Text("userID"), Text("displayName"), Int("coins"), Int("cardPacks"), Strings("unlockedCards"),
            Strings("tutorialsCompleted"), Strings("flags"), Objects("ownedCampaigns", kOwnedCampaignData),
            Objects("currentQuests", kQuestData), Strings("completedIntroQuests"), Int("lastQuestTime"),
            Int("lastQuestDismissTime"), Objects("unlockedRivals", kRivalData), Int("completedSoloGames"),
            Int("serverSaveCount"), Bool("hasLocalSave")}},
          {kRivalData,
           {Text("rivalID"), Int("xp"), Int("excessXP"), Int("addedXP"), Strings("pinnedCards"), Bool("dirty")}},
          {kQuestData,
           {Text("questID"), Int("progress"), Text("rivalID"), Text("cardID"), Text("rewardRivalID"),
            Bool("_hasRecentProgress")}},
          {kOwnedCampaignData, {Text("campaignID"), Int("numParts"), Int("levelCompleted"), Int("levelClaimed")}},
      }};
  return schema;
}

std::string LocalUserData::Write() const { return NrbfWriter::Write(ToGraph(*this), Schema()); }

std::optional<LocalUserData> LocalUserData::Read(std::string_view bytes, std::string& error) {
  // The whole graph must be read before a member is taken from it, so a failure hands back no
  // record instead of a half-filled one.
  std::optional<NrbfObject> graph = NrbfReader::Read(bytes, Schema(), error);
  if (!graph) return std::nullopt;
  const NrbfObject& o = *graph;
  LocalUserData d;
  d.userID = o.Get("userID").text;
  d.displayName = o.Get("displayName").text;
  // A value outside its range moves to the nearer edge and the record is still accepted: -5 coins
  // become 0, and 120 packs become 100.
  d.coins = std::clamp(o.Get("coins").number, 0, kMaxCoins);
  d.cardPacks = std::clamp(o.Get("cardPacks").number, 0, kMaxCardPacks);
  d.unlockedCards = o.Get("unlockedCards").strings;
  d.tutorialsCompleted = o.Get("tutorialsCompleted").strings;
  d.flags = o.Get("flags").strings;
  for (const NrbfObject& c : o.Get("ownedCampaigns").objects) d.ownedCampaigns.push_back(CampaignFromGraph(c));
  for (const NrbfObject& q : o.Get("currentQuests").objects) d.currentQuests.push_back(QuestFromGraph(q));
  d.completedIntroQuests = o.Get("completedIntroQuests").strings;
  d.lastQuestTime = o.Get("lastQuestTime").number;
  d.lastQuestDismissTime = o.Get("lastQuestDismissTime").number;
  // One record per rival: a repeated id keeps its first record.
  for (const NrbfObject& r : o.Get("unlockedRivals").objects) {
    User::RivalData rival = RivalFromGraph(r);
    // With the ids a, b, a the third record is dropped whole, its xp and pinned cards included;
    // nothing is added to the first one.
    bool seen = std::any_of(d.unlockedRivals.begin(), d.unlockedRivals.end(),
                            [&](const User::RivalData& other) { return other.rivalID == rival.rivalID; });
    if (!seen) d.unlockedRivals.push_back(std::move(rival));
  }
  d.completedSoloGames = o.Get("completedSoloGames").number;
  d.serverSaveCount = o.Get("serverSaveCount").number;
  d.hasLocalSave = o.Get("hasLocalSave").flag;
  // This has to look at the graph and not at d, since the plain strings copied above have lost the
  // difference between null and empty.
  FindEmptyTexts(o, "", d.emptyTexts);
  return d;
}

// Shares the graph with Write, so it shows the values as they would be written.
nlohmann::ordered_json LocalUserData::ToJson() const { return GraphJson(ToGraph(*this)); }

}  // namespace korvath
