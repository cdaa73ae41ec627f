#include "platform/desktop/PointerPresence.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include "platform/desktop/WindowSystem.h"

namespace varudov {

PointerPresence::PointerPresence(QWidget* window, PositionSource position, QString platform)
    : window_(window),
      position_(position ? std::move(position) : PositionSource([] { return QCursor::pos(); })),
      positionMeaningful_(
          !IsWaylandPlatform(platform.isEmpty() ? QGuiApplication::platformName() : platform)) {
  if (!positionMeaningful_) compositor_ = WaylandPointerFocus::Create();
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
    // Work-around WaylandPointerFocus: Qt's crossings count its title bar as outside.
    if (compositor_ && compositor_->Listening())
      return compositor_->OnWindowOrMenu(window_->windowHandle());
    return crossing_ == Crossing::Entered;
  }
  if (crossing_ == Crossing::Entered && !PointerGrabbed()) return true;
  return InFrame(position_(), window_->frameGeometry());
}

bool PointerPresence::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Enter) crossing_ = Crossing::Entered;
    if (event->type() == QEvent::Leave) crossing_ = Crossing::Left;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace varudov
