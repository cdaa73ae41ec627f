// Whether the pointer is over a top-level window, its decoration included, asking the display
// as little as possible. The window's Enter and Leave events say so for free. Only where they
// cannot (before the first crossing, after leaving the client area, or while a held button, an
// open menu or a modal box grabs the pointer and the window hears of no crossing) is the
// pointer's global position read and compared with the window's frame; after a Leave, a
// position over the client area is taken for a stale one (Xwayland's, once the pointer is over
// a Wayland surface) and counts as outside. Where a global position means nothing (Wayland), the
// last crossing decides, and after a Leave the program's own title bar tells whether the pointer
// rests on it (work-around WaylandPointerFocus).
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace varudov {

class PointerPresence : public QObject {
 public:
  using PositionSource = std::function<QPoint()>;

  // Watches `window`'s crossings. The position comes from QCursor::pos() and the platform's
  // name from the application unless given (tests give both).
  explicit PointerPresence(QWidget* window, PositionSource position = {}, QString platform = {});

  // Whether the pointer is inside the window's frame rectangle (on Wayland: on the window, its
  // title bar included, or on one of its menus). After the window's Leave, a position over its
  // client area counts as outside.
  bool Inside() const;

  // The frame rule: inside when left <= x <= left + width and top <= y <= top + height, so the
  // pixel column just right of the frame and the row just below it still count as inside.
  static bool InFrame(QPoint pointer, QRect frame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Crossing { Unknown, Entered, Left };

  static bool PointerGrabbed();

  QWidget* window_;
  PositionSource position_;
  bool positionMeaningful_;
  bool titleBarTells_;  // Wayland: the program's own title bar says when the pointer is on it
  Crossing crossing_ = Crossing::Unknown;
};

}  // namespace varudov
