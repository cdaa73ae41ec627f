// The pointer's crossings of the program's surfaces, as the compositor tells every pointer
// object a program holds for a seat (work-around WaylandPointerFocus, platform/wayland/
// WaylandPointerFocus.h says why). It binds the first seat the registry knows and holds a
// pointer object of its own while the seat has a pointer.
#pragma once

#include "platform/wayland/WaylandModule.h"
#include "platform/wayland/module/WaylandRegistry.h"

namespace varudov {

class PointerCrossings final : public WaylandPointerCrossings, WaylandRegistry::Watcher {
 public:
  explicit PointerCrossings(WaylandRegistry& registry);
  ~PointerCrossings() override;

  PointerCrossings(const PointerCrossings&) = delete;
  PointerCrossings& operator=(const PointerCrossings&) = delete;

  bool Listening() const override { return pointer_ != nullptr; }
  wl_surface* Surface() const override { return focus_; }

 private:
  struct Listeners;  // libwayland calls plain functions; they forward here

  void GlobalAdded(const WaylandRegistry::Global& global) override;
  void GlobalRemoved(uint32_t name) override;
  void OnCapabilities(uint32_t capabilities);
  void ReleasePointer();
  void ReleaseSeat();

  WaylandRegistry& registry_;
  wl_seat* seat_ = nullptr;
  uint32_t seatName_ = 0;
  wl_pointer* pointer_ = nullptr;
  wl_surface* focus_ = nullptr;
};

}  // namespace varudov
