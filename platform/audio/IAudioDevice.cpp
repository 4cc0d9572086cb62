/*
 * Keeps the one current device, without owning it, and numbers devices as they are made.
 */
#include "platform/audio/IAudioDevice.h"

namespace korvath {

namespace {
IAudioDevice* current = nullptr;
// Starts at 1, so an AudioSource's initial 0 matches no device.
uint64_t nextSerial = 1;
}  // namespace

IAudioDevice::IAudioDevice() : serial_(nextSerial++) {}

IAudioDevice::~IAudioDevice() {
  if (current == this) current = nullptr;
}

IAudioDevice* IAudioDevice::Current() { return current; }

void IAudioDevice::SetCurrent(IAudioDevice* device) { current = device; }

}  // namespace korvath
