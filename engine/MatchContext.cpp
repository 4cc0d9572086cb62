/*
 * Keeps current_ pointing at the context in use: construction takes it over, Enter and Leave swap
 * and restore it around a block, and a read while it is null logs and throws.
 */
#include "engine/MatchContext.h"

#include "engine/GameRandom.h"
#include "engine/ReplayLog.h"
#include "platform/runtime/Log.h"

namespace korvath {

MatchContext::MatchContext() : MatchContext(Setup{}) {}

MatchContext::MatchContext(Setup setup)
    : setup(setup),
      replayRandom(GameRandom::TickSeed()),
      nonReplayRandom(GameRandom::TickSeed()),
      storedRecord(ReplayLog::BUILT_IN_RECORD) {
  current_ = this;
}

MatchContext::~MatchContext() {
  // Another context may be current by now and must stay so.
  if (current_ == this) current_ = nullptr;
}

RuntimeContext* MatchContext::Enter() {
  MatchContext* previous = current_;
  current_ = this;
  return previous;
}

void MatchContext::Leave(RuntimeContext* previous) { current_ = static_cast<MatchContext*>(previous); }

void MatchContext::NoneCurrent() {
  Log::Error("no match context is current");
  throw FatalError("no match context is current");
}

}  // namespace korvath
