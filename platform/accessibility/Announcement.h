// A text a screen reader speaks at once, without the player asking: a change that its own
// events do not make heard (see "Work-arounds" in ARCHITECTURE.md, row SpokenAnnouncements).
//
// Qt 6.8 has an announcement event, which Orca 48 speaks: built with it, the program sends
// that, from the host's top-level window. Qt 6.4 has none, and Orca 43 speaks a name change only
// for the object that has the focus, drops those of labels and table cells before it looks at them,
// and hears no new window title at all (Qt sends no name change for it). What Orca 43 does speak is
// a notification that shows: so the host widget holds a few notifications of no size, and each text
// shows one of them, named by the text. Inside a status bar Orca speaks the text alone, without the
// word "notification".
#pragma once

#include <QString>

class QWidget;

namespace varudov {

// Speaks `text`: an announcement of `host`'s window under Qt 6.8 and later, a notification
// shown inside `host` before. Nothing happens while no
// assistive tool listens. Texts announced one after the other are spoken in that order.
void Announce(QWidget& host, const QString& text);

// How many notifications a host holds: this many texts in a row are spoken each as given,
// also when the screen reader reads them only after the last has been shown.
inline constexpr int kAnnouncementSlots = 4;

}  // namespace varudov
