#include "platform/desktop/PointerPresence.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include "platform/Workarounds.h"
#include "platform/wayland/OwnTitleBar.h"
#include "platform/wayland/WindowSystem.h"

namespace varudov {

PointerPresence::PointerPresence(QWidget* window, PositionSource position, QString platform)
    : window_(window),
      position_(position ? std::move(position) : PositionSource([] { return QCursor::pos(); })),
      positionMeaningful_(
          !IsWaylandPlatform(platform.isEmpty() ? QGuiApplication::platformName() : platform)),
      titleBarTells_(!positionMeaningful_ && WorkaroundNeeded(Workaround::WaylandPointerFocus)) {
  window_->installEventFilter(this);
}

bool PointerPresence::InFrame(QPoint pointer, QRect frame) {
  return frame.x() <= pointer.x() && pointer.x() <= frame.x() + frame.width() &&
         frame.y() <= pointer.y() && pointer.y() <= frame.y() + frame.height();
}

bool PointerPresence::PointerGrabbed() {
  return QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget() ||
         QApplication::activeModalWidget();
}

bool PointerPresence::Inside() const {
  if (!positionMeaningful_) {
    if (crossing_ == Crossing::Entered) return true;
    if (!titleBarTells_) return false;
    // Work-around WaylandPointerFocus: Qt's crossings count the title bar as outside, and a
    // grab's Leave (Crossing::Unknown) says nothing of where the pointer is; the title bar knows.
    const QWindow* handle = window_->windowHandle();
    return crossing_ == Crossing::Unknown ? PointerOnWindowOfOwnTitleBar(handle)
                                          : PointerOnOwnTitleBar(handle);
  }
  const bool grabbed = PointerGrabbed();
  if (crossing_ == Crossing::Entered && !grabbed) return true;
  const QPoint pointer = position_();
  // A pointer over the client area would have entered it again. A position there after the
  // window's own Leave is one the display no longer updates: Xwayland keeps the last X position
  // once the pointer is over a Wayland surface (another program, the desktop, a title bar the
  // compositor draws itself), so only the Leave tells.
  if (crossing_ == Crossing::Left && !grabbed && window_->geometry().contains(pointer))
    return false;
  return InFrame(pointer, window_->frameGeometry());
}

bool PointerPresence::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Enter:
        crossing_ = Crossing::Entered;
        break;
      case QEvent::Leave:
        // While a button, a menu or a modal box holds the pointer, Qt sends a Leave of its
        // own (when the box opens) and holds the Enter back: only the position tells then.
        crossing_ = PointerGrabbed() ? Crossing::Unknown : Crossing::Left;
        break;
      case QEvent::WindowUnblocked:
        // The crossings held back while the box was open are not told afterwards.
        crossing_ = Crossing::Unknown;
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace varudov
