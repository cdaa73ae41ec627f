// While a box or secondary window is open modally, the windows it blocks take no input: Qt
// drops their mouse and key events, and these two work-arounds cover what Qt lets through on
// Wayland.
//
// Work-around KeyboardToModal: a Wayland compositor does not know which window is modal (mutter
// learns it only through WaylandModalHint), so a click on a blocked window gives that window the
// keyboard, where Qt drops every key: the box's keys stop working. The keyboard goes back to the
// topmost modal window at once.
//
// Work-around NoCloseWhileBlocked: Qt's Wayland client turns the compositor's close request
// (Alt+F4, the window list's Close) into QWindow::close(), which Qt delivers to a blocked window
// too, where on X11 it drops a close request from the window manager: the main window would ask
// whether to quit over the open rules window. A close request for a blocked window is dropped.
#pragma once

class QEvent;
class QObject;
class QWindow;

namespace varudov {

// Whether a modal window other than `window` holds the input, so that Qt blocks `window`: the
// topmost modal window is neither `window` nor one of its transient ancestors.
bool BlockedByModalWindow(const QWindow& window);

// From now on, a blocked window that becomes the focus window hands the keyboard to the
// topmost modal window (work-around KeyboardToModal). Once, after the application object exists.
void KeepKeyboardInModalWindow(QObject* parent);

// Whether `event` for `receiver` is a close request of a blocked top-level widget, to be ignored
// (work-around NoCloseWhileBlocked). The application's notify asks for every event.
bool IsCloseOfBlockedWindow(const QObject& receiver, const QEvent& event);

}  // namespace varudov
