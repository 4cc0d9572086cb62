/*
 * Builds tween sequences and runs them at a fixed frame rate, so that times turn into whole frame
 * counts and the tests can name the frame in which something happens. Tweens are appended, joined
 * or inserted into a sequence, which then drives them and ends them with itself. Callbacks write
 * to the fixture's log, and their order is checked along with the values reached. Loops,
 * rewinding, killing and pausing are tested on such timelines too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweens.h"

using namespace korvath;

namespace {

class TweenSequenceTest : public ::testing::Test {
 protected:
  HeadlessHost host;  // 60 frames a second
  Runtime& rt = host.runtime();
  SceneObject* obj = rt.CreateObject("obj");
  std::vector<std::string> log;

  Tween::Callback Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // A linear ease makes the value follow the share of time passed, so a quarter second of a half
  // second move to 10 reads 5.
  TweenPtr Linear(TweenPtr t) {
    t->SetEase(EaseType::Linear);
    return t;
  }
  // Runs frames until the tween dies; the number of frames it took.
  int FramesUntilDead(const TweenPtr& t, int limit = 1000) {
    int frames = 0;
    // The limit ends the loop if the tween never dies.
    while (t->IsActive() && frames < limit) {
      host.RunFrame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(TweenSequenceTest, AnIntervalAloneIsAPause) {
  struct Case {
    int fps;
    float seconds;
    int frames;
  };
  for (Case c : {Case{60, 0.5f, 30}, Case{50, 0.2f, 10}, Case{30, 1.0f, 30}}) {
    HeadlessHost h(c.fps);
    int kills = 0;
    SequencePtr pause = Tweens::NewSequence();
    pause->AppendInterval(c.seconds).OnKill([&] { ++kills; });
    // One frame short of the full time: 0.5 s at 60 fps is 30 frames, and the pause must still
    // live after 29.
    h.RunFrames(c.frames - 1);
    EXPECT_EQ(kills, 0) << c.fps << " fps";
    h.RunFrame();
    EXPECT_EQ(kills, 1) << c.fps << " fps";
    EXPECT_FALSE(pause->IsActive());
  }
}

TEST_F(TweenSequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
  SceneObject* joined = rt.CreateObject("joined");
  SceneObject* inserted = rt.CreateObject("inserted");
  TweenPtr a = Linear(Tweens::MoveAnchored(obj, {10, 0}, 0.5f));
  TweenPtr b = Linear(Tweens::MoveAnchored(obj, {10, 10}, 0.5f));
  TweenPtr c = Linear(Tweens::MoveAnchored(joined, {0, 8}, 0.25f));
  TweenPtr d = Linear(Tweens::MoveAnchored(inserted, {4, 0}, 0.5f));
  b->OnStart(Note("b starts"));
  SequencePtr seq = Tweens::NewSequence();
  // a fills 0 to 0.5 s, b 0.5 to 1, c starts along with b and ends at 0.75, and d runs from 0.25
  // to 0.75.
  seq->Append(a).Append(b).Join(c).Insert(0.25f, d);
  seq->OnKill(Note("sequence done"));
  EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);

  host.RunFrames(15);  // 0.25 s
  EXPECT_NEAR(obj->anchoredPosition.x, 5, 1e-3f);
  EXPECT_EQ(joined->anchoredPosition, Vec2(0, 0));
  EXPECT_NEAR(inserted->anchoredPosition.x, 0, 1e-3f);
  EXPECT_TRUE(log.empty());
  host.RunFrames(30);  // 0.75 s
  EXPECT_NEAR(obj->anchoredPosition.x, 10, 1e-3f);
  // b takes its start from where a left off, (10, 0), and is half done after 0.25 s of its own.
  EXPECT_NEAR(obj->anchoredPosition.y, 5, 1e-3f);
  EXPECT_NEAR(joined->anchoredPosition.y, 8, 1e-3f);  // ran alongside the first half of b
  EXPECT_NEAR(inserted->anchoredPosition.x, 4, 1e-3f);
  EXPECT_EQ(log, (std::vector<std::string>{"b starts"}));
  EXPECT_EQ(FramesUntilDead(seq), 15);
  EXPECT_EQ(obj->anchoredPosition, Vec2(10, 10));
  EXPECT_EQ(log.back(), "sequence done");
}

TEST_F(TweenSequenceTest, CallbacksAndIntervalsKeepTheirTimes) {
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendCallback(Note("first"))
      .AppendInterval(0.5f)
      .AppendCallback(Note("after interval"))
      .AppendInterval(0.25f)
      .InsertCallback(0.1f, Note("inserted"))
      .PrependInterval(0.25f);
  // The intervals give 0.25 + 0.5 + 0.25. Prepending shifts what is already placed by 0.25 s, so
  // the callbacks move from 0, 0.1 and 0.5 to 0.25, 0.35 and 0.75, which are frames 15, 21 and 45.
  EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
  std::vector<std::pair<int, std::string>> fired;
  int frame = 0;
  // Runs after the frame's callbacks, so what it finds in the log fired in this very frame.
  seq->OnUpdate([&] {
    ++frame;
    for (const std::string& s : log) fired.emplace_back(frame, s);
    log.clear();
  });
  EXPECT_EQ(FramesUntilDead(seq), 60);
  EXPECT_EQ(fired, (std::vector<std::pair<int, std::string>>{
                       {15, "first"}, {21, "inserted"}, {45, "after interval"}}));
}

TEST_F(TweenSequenceTest, NestedTweensAreDrivenByTheSequenceAlone) {
  TweenPtr move = Linear(Tweens::MoveAnchored(obj, {10, 0}, 0.5f));
  move->OnKill(Note("move killed"));
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(move);
  host.RunFrames(15);
  seq->Pause();
  move->Play();  // its own controls do not run it
  host.RunFrames(30);
  EXPECT_NEAR(obj->anchoredPosition.x, 5, 1e-3f);
  EXPECT_TRUE(move->IsActive());
  seq->Play();
  host.RunFrames(15);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_FALSE(move->IsActive());  // dies with its sequence
  EXPECT_EQ(log, (std::vector<std::string>{"move killed"}));
}

TEST_F(TweenSequenceTest, OnlyFreshTweensCanBePlaced) {
  SceneObject* other = rt.CreateObject("other");
  TweenPtr running = Linear(Tweens::MoveAnchored(other, {10, 0}, 0.5f));
  host.RunFrame();
  TweenPtr fresh = Linear(Tweens::MoveAnchored(obj, {10, 0}, 0.5f));
  SequencePtr seq = Tweens::NewSequence();
  SequencePtr second = Tweens::NewSequence();
  // The first has already run a frame, and a sequence takes neither itself nor null, so fresh
  // alone is placed.
  seq->Append(running).Append(fresh).Append(seq).Append(nullptr);
  second->Append(fresh).Append(seq);
  EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);   // only fresh went in
  EXPECT_FLOAT_EQ(second->Duration(), 0.5f);  // holds seq, not fresh twice
  host.RunFrames(29);
  EXPECT_FALSE(running->IsActive());  // played on by itself
  EXPECT_NEAR(obj->anchoredPosition.x, 10 * 29.0f / 30, 1e-3f);
  host.RunFrame();
  EXPECT_FALSE(second->IsActive());
  seq->AppendInterval(5);  // a dead sequence takes nothing
  EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindThePartsAndRepeatTheCallbacks) {
  // The landing shape: two scales of one value, and callbacks at both ends.
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendCallback(Note("begin"))
      .Append(Linear(Tweens::Scale(obj, {2, 2}, 0.25f)))
      .AppendInterval(0.25f)
      .Append(Linear(Tweens::Scale(obj, {1.5f, 1.5f}, 0.25f)))
      .AppendCallback(Note("end"))
      .SetLoops(3, LoopType::Restart);
  std::vector<float> scales;
  seq->OnUpdate([&] { scales.push_back(obj->localScale.x); });
  // 0.75 s a loop, three loops, 60 frames a second.
  EXPECT_EQ(FramesUntilDead(seq), 135);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "end", "begin", "end"}));
  EXPECT_NEAR(scales[14], 2, 1e-3f);     // 0.25 s
  // Index 43 is frame 44, 14 of 15 frames into the second scale: 2 - 0.5 * 14 / 15 = 1.533.
  EXPECT_NEAR(scales[43], 1.533f, 1e-3f);  // near the end of the first loop
  EXPECT_NEAR(scales[44], 1, 1e-3f);  // the second loop starts from the first part's start
  EXPECT_EQ(obj->localScale, Vec2(1.5f, 1.5f));
}

TEST_F(TweenSequenceTest, RewindingShowsTheStartOfTheFirstPart) {
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(Tweens::Scale(obj, {2, 2}, 0.25f)).Append(Tweens::Scale(obj, {3, 3}, 0.25f));
  host.RunFrames(20);
  seq->Rewind();
  EXPECT_EQ(obj->localScale, Vec2(1, 1));  // not the second part's start
  EXPECT_FALSE(seq->IsPlaying());
  seq->Play();
  // Rewinding also stops playback, so the full 0.5 s starts again from Play.
  EXPECT_EQ(FramesUntilDead(seq), 30);
  EXPECT_EQ(obj->localScale, Vec2(3, 3));
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(Linear(Tweens::MoveAnchored(obj, {10, 0}, 0.5f)))
      .AppendCallback(Note("end"))
      .SetLoops(2, LoopType::Yoyo);
  // The turn comes at frame 30; 15 frames of the way back leave x at 5.
  host.RunFrames(45);
  EXPECT_NEAR(obj->anchoredPosition.x, 5, 1e-3f);
  EXPECT_EQ(FramesUntilDead(seq), 15);
  EXPECT_EQ(obj->anchoredPosition.x, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"end"}));  // callbacks fire going forwards only
}

TEST_F(TweenSequenceTest, KillingASequence) {
  for (bool complete : {false, true}) {
    log.clear();
    // The first round stops at 5, so the second needs the start put back.
    obj->anchoredPosition = {};
    TweenPtr move = Linear(Tweens::MoveAnchored(obj, {10, 0}, 0.5f));
    move->OnComplete(Note("move complete")).OnKill(Note("move killed"));
    SequencePtr seq = Tweens::NewSequence();
    seq->Append(move).AppendCallback(Note("callback")).AppendInterval(1);
    seq->OnComplete(Note("complete")).OnKill(Note("killed"));
    host.RunFrames(15);
    seq->Kill(complete);
    EXPECT_NEAR(obj->anchoredPosition.x, complete ? 10 : 5, 1e-3f);
    // Completing plays out the parts and callbacks left on the timeline before the sequence's own
    // completion; the kill notes follow, the part's before the sequence's.
    const std::vector<std::string> completed{"move complete", "callback", "complete", "move killed", "killed"};
    const std::vector<std::string> killed{"move killed", "killed"};
    EXPECT_EQ(log, complete ? completed : killed);
    EXPECT_FALSE(move->IsActive());
  }
}

TEST_F(TweenSequenceTest, ATimerReadsItsElapsedShareOnEveryUpdate) {
  SequencePtr timer = Tweens::NewSequence();
  timer->AppendInterval(30);
  std::vector<int> shownMillis;
  timer->OnUpdate([&] {
    shownMillis.push_back(static_cast<int>(timer->ElapsedPercentage() * timer->Duration() * 1000));
  });
  timer->OnComplete(Note("ran out"));
  host.RunSeconds(20.5);
  EXPECT_NEAR(shownMillis.back(), 20500, 1);
  timer->Pause();
  host.RunSeconds(60);
  EXPECT_TRUE(timer->IsActive());
  timer->Play();
  host.RunSeconds(9.5);
  EXPECT_EQ(log, (std::vector<std::string>{"ran out"}));
  // 20.5 s and 9.5 s of play are 1230 and 570 updates; the paused minute adds none.
  EXPECT_EQ(shownMillis.size(), 1800u);
}

TEST_F(TweenSequenceTest, ACallbackMayKillOrRestartItsOwnSequence) {
  SequencePtr seq = Tweens::NewSequence();
  // The call comes from inside the sequence's own update, yet the later callback still runs and
  // the death is noted once, in the same frame.
  seq->AppendCallback([&] { seq->Kill(true); })
      .AppendCallback(Note("later"))
      .AppendInterval(1)
      .OnKill(Note("killed"));
  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"later", "killed"}));

  log.clear();
  int restarts = 0;
  SequencePtr again = Tweens::NewSequence();
  again->AppendInterval(0.25f).AppendCallback([&] {
    // The first two rounds restart and the third lets the sequence end: three times 15 frames are
    // 45.
    if (++restarts < 3) again->Restart();
  });
  again->OnKill(Note("done"));
  EXPECT_EQ(FramesUntilDead(again), 45);
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

}  // namespace
