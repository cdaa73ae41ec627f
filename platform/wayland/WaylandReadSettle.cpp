#include "platform/wayland/WaylandReadSettle.h"

#if VARUDOV_WAYLAND_NATIVE
#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#endif

namespace varudov {

void SettleWaylandReads() {
#if VARUDOV_WAYLAND_NATIVE
  const WaylandClient* client = WaylandClient::Loaded();
  if (!client || !WorkaroundNeeded(Workaround::WaylandReadSettle)) return;
  // libwayland's read of a queue waits until every thread that prepared a read has read or
  // cancelled; a queue of its own, so that the round trip dispatches none of Qt's events.
  wl_event_queue* queue = client->createQueue(client->display);
  client->roundtripQueue(client->display, queue);
  client->destroyQueue(queue);
#endif
}

}  // namespace varudov
