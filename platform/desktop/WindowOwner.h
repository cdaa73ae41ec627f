// Boxes and secondary windows belong to the window they were opened from (the author window to
// the information window, which belongs to the main window): the window system keeps them over
// it (WM_TRANSIENT_FOR on X11, xdg_toplevel.set_parent on Wayland), and once they close the
// window that was active before gets the keyboard back.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

namespace varudov {

// The window that a window opened now belongs to: the modal window on top, else the active
// window, else (while no window of the program is active) its visible main window. Null when
// there is none of them, as during start-up before the main window is shown.
QWidget* OwnerOfNewWindow(const QWidget& window);

// One showing of a box or secondary window: from its construction the window is a transient
// child of its owner, and a modal one is marked modal for mutter (work-around WaylandModalHint);
// when it ends, after the window was hidden, the window that was active
// at the start is active again (work-around KeyboardBack).
class OwnedShowing {
 public:
  explicit OwnedShowing(QWidget& window);
  ~OwnedShowing();
  OwnedShowing(const OwnedShowing&) = delete;
  OwnedShowing& operator=(const OwnedShowing&) = delete;

 private:
  QPointer<QWidget> previouslyActive_;
  std::unique_ptr<QObject> modalMark_;  // work-around WaylandModalHint, while shown
};

// Work-around KeepUnmaximized: a maximize request for a window without a maximize button is
// turned back at once. Qt's Wayland title bar offers the button on every window, and a
// compositor that maximizes a window of fixed size ends the program with a protocol error.
void KeepUnmaximized(QWidget& window);

}  // namespace varudov
