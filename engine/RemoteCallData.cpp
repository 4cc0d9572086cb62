/*
 * Names the input kinds for log messages; a value outside the enum falls through the switch to
 * "UNKNOWN".
 */
#include "engine/RemoteCallData.h"

namespace korvath {

const char* RemoteCallTypeName(RemoteCallType type) {
  switch (type) {
    case RemoteCallType::TYPE_SWIPE: return "TYPE_SWIPE";
    case RemoteCallType::TYPE_SEED: return "TYPE_SEED";
    case RemoteCallType::TYPE_START_GAME: return "TYPE_START_GAME";
    case RemoteCallType::TYPE_LEFT_GAME: return "TYPE_LEFT_GAME";
  }
  return "UNKNOWN";
}

}  // namespace korvath
