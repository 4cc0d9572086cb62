#include "metagame/ProfileBackend.h"

namespace korvath {

}  // namespace korvath
