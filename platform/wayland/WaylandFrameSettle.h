// Work-around WaylandFrameSettle: Qt 6.4's Wayland client destroys a window's pending frame
// callback on the main thread when the window hides, while its frame thread may be destroying
// the same callback at that moment because the compositor has just presented the frame.
// libwayland then aborts the program ("wl_proxy_unref: Assertion `proxy->refcount > 0'
// failed"). A small Qt program that does nothing but show and hide windows on weston ends so
// about once in ten thousand hides, and a loaded machine makes it likelier. Qt 6.5 destroys the
// callback under a lock (codereview.qt-project.org/c/qt/qtwayland/+/445585).
//
// Watching the application, this lets the frame thread finish with a window's last frame before
// the window hides: it sends what is queued for the compositor and asks Qt for an update, which
// Qt delivers only after the frame callback has been handled and forgotten, handing the window's
// platform object its queued calls until the update arrives. A compositor that does not present
// a hidden or minimized window is waited for no longer than kPatience.
#pragma once

#include <QObject>

class QWindow;

namespace varudov {

class WaylandFrameSettle : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPatience = 100;  // ms

  // Watches every window of the application from now on. Does nothing unless the application
  // runs on Qt's wayland platform with a Qt before 6.5 and the work-around is not switched off
  // (returns whether it watches).
  static bool Install(QObject* parent);

  // Waits until `window` has no frame of its own pending in Qt's frame thread (at most
  // kPatience); returns whether it came to that.
  static bool SettleLastFrame(QWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WaylandFrameSettle(QObject* parent) : QObject(parent) {}
  void WindowVisibleChanged(bool visible);
};

}  // namespace varudov
