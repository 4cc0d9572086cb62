/*
 * Defines the backend pointer, null until a backend client sets it.
 */
#include "metagame/ProfileBackend.h"

namespace korvath {

ProfileBackend* ProfileBackend::instance = nullptr;

}  // namespace korvath
