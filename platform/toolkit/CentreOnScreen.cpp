#include "platform/toolkit/CentreOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace varudov {
namespace {

QMargins FrameMarginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// The margins to centre with while a window's own frame is not known yet: those of another
// visible window of the program, or none.
QMargins EstimatedFrameMargins(const QWidget& window) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const QMargins margins = FrameMarginsOf(*other);
    if (!margins.isNull()) return margins;
  }
  return {};
}

// Puts the client area where it must stand for a frame of these margins to be centred in the
// primary screen's available area. Placed by its client area, the window stays where it is
// put whatever the window system knows about its frame at the time.
void PlaceCentred(QWidget& window, QMargins frameMargins) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame(QPoint(0, 0), window.size().grownBy(frameMargins));
  frame.moveCenter(screen->availableGeometry().center());
  window.setGeometry(frame.marginsRemoved(frameMargins));
}

// Centres the window once more when the window manager has framed it with other margins than
// those it was placed with. The frame is known when the window is first painted or activated,
// which only happens once it is mapped, and before anyone can drag it; one look is all it gets.
class RecentreWhenFramed : public QObject {
 public:
  RecentreWhenFramed(QWidget& window, QMargins assumed) : QObject(&window), assumed_(assumed) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto& window = static_cast<QWidget&>(*watched);
    const bool mapped = event->spontaneous() &&
                        (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate);
    if (mapped) {
      const QMargins actual = FrameMarginsOf(window);
      // A frame smaller than the client area is one the window system does not know yet.
      const bool known =
          actual.left() >= 0 && actual.top() >= 0 && actual.right() >= 0 && actual.bottom() >= 0;
      // No frame at all where the program's other windows are framed: the window manager may
      // paint and even activate the window before it tells its frame (KWin through Xwayland
      // does). The other windows' frame it was placed with stands; one more look until the
      // window is activated, which comes before anyone can drag it.
      const bool frameUntold = known && actual.isNull() && !assumed_.isNull();
      if (frameUntold && event->type() != QEvent::WindowActivate) return false;
      if (known && !frameUntold && actual != assumed_) PlaceCentred(window, actual);
    }
    if (mapped || event->type() == QEvent::Hide) Finish(window);
    return false;
  }

 private:
  void Finish(QWidget& window) {
    window.removeEventFilter(this);
    deleteLater();
  }

  QMargins assumed_;
};

}  // namespace

void CentreOnScreen(QWidget& window) {
  // A window that was never mapped has no frame yet; asking the window system for it this
  // early would only give none. Another window's frame stands in until it is known.
  const QMargins assumed = EstimatedFrameMargins(window);
  PlaceCentred(window, assumed);
  new RecentreWhenFramed(window, assumed);  // owned by the window, gone once it has acted
}

}  // namespace varudov
