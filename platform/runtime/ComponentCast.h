#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/runtime/Component.h"

namespace korvath {

// dynamic_cast<T*>(component), remembered per dynamic type. AddComponent makes every component
// hold exactly one Component part, so a dynamic type either never converts to T or always finds
// T at the same offset from it; dynamic_cast would walk the type's bases again on every call.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    struct Slot {
      const std::type_info* type;
      std::ptrdiff_t offset;
    };
    constexpr std::ptrdiff_t kNoT = PTRDIFF_MIN;
    constexpr std::size_t kSlotBits = 6;
    constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    thread_local Slot slots[kSlots]{};  // open addressing, filled on first sight, never cleared

    const std::type_info* type = &typeid(*component);
    std::uint64_t key = reinterpret_cast<std::uintptr_t>(type);
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    for (std::size_t probes = 0; probes < kSlots; ++probes, i = (i + 1) % kSlots) {
      Slot& slot = slots[i];
      if (!slot.type) {
        T* cast = dynamic_cast<T*>(component);
        slot = {type, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : kNoT};
      } else if (slot.type != type) {
        continue;
      }
      if (slot.offset == kNoT) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
    }
    return dynamic_cast<T*>(component);  // more dynamic types than slots
  }
}

}  // namespace korvath
