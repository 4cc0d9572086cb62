// Two devices of one online match in one process: two runtimes, each with its own match context,
// meeting through the scripted relay. Both must end in the same state, which the master's replay
// record reproduces.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoSeats.h"
#include "app/HeadlessMatch.h"
#include "app/MatchSummary.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/MatchContext.h"
#include "engine/NetworkPlayer.h"
#include "engine/SubtractiveRandom.h"
#include "platform/host/HeadlessHost.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RoomRelay.h"
#include "platform/sprites/SpriteRegistry.h"
#include "scene/MatchManagers.h"
#include "scene/MatchScene.h"
#include "scene/MatchSprites.h"
#include "shell/MainMenuManager.h"
#include "tests/SourceTables.h"

namespace korvath::scenetest {
namespace {

constexpr int kSeeds = 50;
constexpr double kMaxMatchSeconds = 4 * 3600;  // of either device's clock: a stalled match fails

// One device: the real managers and match screen on its own runtime and context, an online room
// client on the shared relay, and the game's automatic choices for its own seat. Frames last
// whatever nextFrame says.
struct Device {
  HeadlessHost host;
  SpriteRegistry sprites;
  MatchManagers managers;
  MatchScene scene;
  std::unique_ptr<RelayRoomClient> room;
  std::optional<GameResult> result;
  std::function<double()> nextFrame;

  Device(RoomRelay& relay, const MatchTables& tables, const std::string& userID, int rival, int32_t seed) {
    MatchManagers::Options options;
    options.tables = tables.cardsAndRivals;
    options.botNamesTable = tables.botNames;
    options.seed = seed;
    options.seats = MatchSeats::Online;
    options.userID = userID;
    options.displayName = userID;
    options.completedSoloGames = 11;
    managers = MatchManagers::Build(host.runtime(), sprites, options);
    scene = MatchScene::Build(host.runtime());
    managers.context->handleGameOver = [this](GameResult r, const std::string&) { result = r; };
    host.runtime().Tick(0);
    std::vector<std::string> rivalIDs;
    for (const Rival& rival : managers.data->rivals) rivalIDs.push_back(rival.rivalID);
    MatchSprites::Declare(sprites, rivalIDs);
    engine().GetLocalPlayer()->rivalID = rivalIDs.at(rival);
    host.runtime().CreateObject("Seats")->AddComponent<AutoSeats>();
    room = std::make_unique<RelayRoomClient>(host.runtime(), relay);
  }
  ~Device() { room.reset(); }

  GameEngine& engine() const { return *scene.engine; }
  double now() { return host.clock().Seconds(); }
  void Frame() {
    double dt = nextFrame();
    host.clock().Advance(dt);
    host.runtime().Tick(dt);
  }
  // Runs in this device's context, as its runtime's callbacks do.
  template <class Fn>
  auto Inside(Fn&& fn) {
    MatchContext::Scope scope(*managers.context);
    return fn();
  }
};

struct Outcome {
  uint64_t masterHash = 0;
  uint64_t otherHash = 0;
  uint64_t replayHash = 0;
  std::string replayError;
};

class TwoEnginesTest : public ::testing::Test {
 protected:
  // Plays one online match between a master and the other device; the frames of each are timed
  // by its own function, and the device whose clock is behind runs the next frame.
  Outcome Play(int32_t seed, std::function<double()> masterFrames, std::function<double()> otherFrames) {
    RoomRelay relay;
    Device master(relay, tables, "alice", 0, seed);
    Device other(relay, tables, "bob", 1, seed + 1);
    master.nextFrame = std::move(masterFrames);
    other.nextFrame = std::move(otherFrames);
    auto both = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        master.Frame();
        other.Frame();
      }
    };
    master.room->Connect("0.1");
    other.room->Connect("0.1");
    both(1);
    master.room->CreateRoom("duel", RoomOptions{2, false, {}, {}}, {});
    both(1);
    other.room->JoinRoom("duel");
    both(1);
    master.Inside([&] { master.room->Instantiate(MatchManagers::NETWORK_PLAYER_TEMPLATE, {}, 0); });
    other.Inside([&] { other.room->Instantiate(MatchManagers::NETWORK_PLAYER_TEMPLATE, {}, 0); });

    while (!(master.result && other.result) && master.now() < kMaxMatchSeconds && other.now() < kMaxMatchSeconds)
      (master.now() <= other.now() ? master : other).Frame();
    EXPECT_TRUE(master.result && other.result) << "seed " << seed << ": the match did not end";

    // Each device sees its own side at the top.
    for (Device* device : {&master, &other}) {
      std::string top = device->Inside([&] { return device->engine().GetPlayerByLocation(0)->userID(); });
      EXPECT_EQ(top, device == &master ? "alice" : "bob") << "seed " << seed;
    }
    Outcome outcome;
    outcome.masterHash = master.Inside([&] { return MatchSummary::StateHash(master.engine()); });
    outcome.otherHash = other.Inside([&] { return MatchSummary::StateHash(other.engine()); });
    std::string record = master.Inside([&] { return master.engine().replayLog.Record().ToJson(); });
    HeadlessMatch replay(tables);
    if (replay.Replay(record))
      outcome.replayHash = replay.Summary().stateHash;
    else
      outcome.replayError = replay.error();
    return outcome;
  }

  void ExpectOneState(int32_t seed, const Outcome& outcome) {
    EXPECT_EQ(outcome.masterHash, outcome.otherHash) << "seed " << seed << ": the devices went apart";
    EXPECT_EQ(outcome.replayError, "") << "seed " << seed;
    EXPECT_EQ(outcome.replayHash, outcome.masterHash) << "seed " << seed << ": the replay went elsewhere";
  }

  const MatchTables& tables = test::SourceTablesOrEmpty();
};

TEST_F(TwoEnginesTest, BothDevicesAndTheReplayEndAlike) {
  for (int32_t seed = 1; seed <= kSeeds; ++seed) {
    auto steady = [] { return 0.25; };
    ExpectOneState(seed, Play(seed, steady, steady));
  }
}

TEST_F(TwoEnginesTest, SixtiethsAgainstJitteredFramesEndAlike) {
  for (int32_t seed = 1; seed <= kSeeds; ++seed) {
    SubtractiveRandom jitter(seed);
    auto sixtieths = [] { return 1.0 / 60; };
    auto jittered = [&jitter] { return jitter.RangeDouble(0.004, 0.1); };
    ExpectOneState(seed, Play(seed, sixtieths, jittered));
  }
}

}  // namespace
}  // namespace korvath::scenetest
