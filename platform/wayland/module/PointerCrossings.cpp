#include "platform/wayland/module/PointerCrossings.h"

namespace varudov {

namespace {

// Version 1 of the seat: its pointer sends enter, leave, motion, button and axis, no more.
constexpr uint32_t kSeatVersion = 1;

}  // namespace

struct PointerCrossings::Listeners {
  static PointerCrossings* Self(void* data) { return static_cast<PointerCrossings*>(data); }

  static constexpr wl_seat_listener kSeat = {
      [](void* data, wl_seat*, uint32_t capabilities) { Self(data)->OnCapabilities(capabilities); },
      [](void*, wl_seat*, const char*) {},
  };

  // Only the crossings matter; every other event of a version-1 seat's pointer is heard and
  // dropped. The events later versions added (frame, axis_source, ...) are never sent to it.
  static constexpr wl_pointer_listener kPointer = [] {
    wl_pointer_listener listener{};
    listener.enter = [](void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t,
                        wl_fixed_t) { Self(data)->focus_ = surface; };
    listener.leave = [](void* data, wl_pointer*, uint32_t, wl_surface*) {
      Self(data)->focus_ = nullptr;
    };
    listener.motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {};
    listener.button = [](void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {};
    listener.axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {};
    return listener;
  }();
};

PointerCrossings::PointerCrossings(WaylandRegistry& registry) : registry_(registry) {
  registry_.Watch(this);
  if (const WaylandRegistry::Global* seat = registry_.Find(wl_seat_interface.name))
    GlobalAdded(*seat);
}

PointerCrossings::~PointerCrossings() {
  registry_.Unwatch(this);
  ReleaseSeat();
}

void PointerCrossings::GlobalAdded(const WaylandRegistry::Global& global) {
  if (seat_ || global.interface != wl_seat_interface.name) return;
  uint32_t version = 0;
  seat_ = static_cast<wl_seat*>(registry_.Bind(global, wl_seat_interface, kSeatVersion, version));
  seatName_ = global.name;
  // The seat's capabilities arrive with Qt's next dispatch of the default queue.
  wl_seat_add_listener(seat_, &Listeners::kSeat, this);
}

void PointerCrossings::GlobalRemoved(uint32_t name) {
  if (seat_ && name == seatName_) ReleaseSeat();
}

void PointerCrossings::OnCapabilities(uint32_t capabilities) {
  const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (hasPointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
  } else if (!hasPointer) {
    ReleasePointer();
  }
}

void PointerCrossings::ReleasePointer() {
  if (pointer_) wl_pointer_destroy(pointer_);
  pointer_ = nullptr;
  focus_ = nullptr;
}

void PointerCrossings::ReleaseSeat() {
  ReleasePointer();
  if (seat_) wl_seat_destroy(seat_);
  seat_ = nullptr;
}

}  // namespace varudov
