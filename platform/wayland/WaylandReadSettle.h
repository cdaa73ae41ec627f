// Work-around WaylandReadSettle: Qt's Wayland client can hang as it tears its connection down.
// Its event thread reads the connection for the main thread: the main thread prepares a read
// (wl_display_prepare_read) and wakes the event thread, which polls and reads. When the
// application object goes, Qt stops the event thread first; if the stop comes before the event
// thread has woken from the last such call, it ends without reading or cancelling the prepared
// read. Qt's frame thread, the next one stopped, then waits in wl_display_read_events for that
// read forever, and the main thread waits for the frame thread (QThread::wait). A loaded machine
// makes the event thread wake late often enough to hit it (Qt 6.4.2 and 6.8.2 alike).
//
// With the windows gone and before the application object goes, a round trip on a queue of its
// own waits until every read prepared on the connection has been made, the one left to the event
// thread included; no event loop runs after it, so the main thread prepares no other.
#pragma once

namespace varudov {

// Returns once every thread that had prepared to read Qt's Wayland connection has read, and the
// compositor has answered all that was sent. Does nothing unless the application runs on Qt's
// wayland platform and the work-around is not switched off.
void SettleWaylandReads();

}  // namespace varudov
