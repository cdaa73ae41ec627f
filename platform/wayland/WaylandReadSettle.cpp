#include "platform/wayland/WaylandReadSettle.h"

#if VARUDOV_WAYLAND_NATIVE
#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#include "platform/wayland/WaylandModule.h"
#endif

namespace varudov {

void SettleWaylandReads() {
#if VARUDOV_WAYLAND_NATIVE
  if (!WorkaroundNeeded(Workaround::WaylandReadSettle)) return;
  if (WaylandModule* module = LoadedWaylandModule()) module->SettleReads();
#endif
}

}  // namespace varudov
