#include "platform/desktop/CentreOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/desktop/X11FrameExtents.h"

namespace varudov {
namespace {

// The window's frame as the window system tells it now, or none while it is not known: before
// the window is created, and before the window manager has framed it. Until then Qt's X11
// plugin measures the window against itself: no margin left or above, and right and below the
// difference between its size on the X server (which may still be the 1 x 1 pixel it was
// created with) and its own, so negative, or positive while a resize is under way. No window
// manager frames a window only to the right and below. The window's own margins are asked
// afresh each time; the widget keeps those it was told at its last move, which stay the
// unframed ones when the frame comes without a move (KWin through Xwayland).
std::optional<QMargins> KnownFrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle == nullptr || handle->handle() == nullptr) return std::nullopt;
  const QMargins margins = handle->frameMargins();
  const bool negative =
      margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0;
  const bool measuredAgainstItself = margins.left() == 0 && margins.top() == 0 && !margins.isNull();
  if (negative || measuredAgainstItself) return std::nullopt;
  return margins;
}

// The margins to centre with while a window's own frame is not known yet: those of another
// visible, framed window of the program, or none.
QMargins EstimatedFrameMargins(const QWidget& window) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const std::optional<QMargins> margins = KnownFrameMargins(*other);
    if (margins && !margins->isNull()) return *margins;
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
// those it was placed with. The frame is known once the window is mapped, and surely once it is
// activated, which comes before anyone can drag it; the window gets one look then.
class RecentreWhenFramed : public QObject {
 public:
  RecentreWhenFramed(QWidget& window, QMargins assumed) : QObject(&window), assumed_(assumed) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto& window = static_cast<QWidget&>(*watched);
    const bool activated = event->type() == QEvent::WindowActivate;
    const bool mapped = event->spontaneous() && (event->type() == QEvent::Paint || activated);
    if (mapped) {
      const std::optional<QMargins> actual = KnownFrameMargins(window);
      const bool framed = actual && !actual->isNull();
      // The window manager may paint the window before it frames it (KWin through Xwayland
      // does): a window unframed at its first paint waits for its activation, which follows
      // the framing. A frame known at the paint is acted on there, before the player sees the
      // window at the guessed place.
      if (!activated && !framed) return false;
      if (framed && *actual != assumed_) PlaceCentred(window, *actual);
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
  // A window that was never mapped has no frame Qt knows of yet. An X11 window manager tells
  // the frame it is going to give; elsewhere, or without its answer, another window's frame
  // stands in until the window's own is known.
  const QWindow* handle = window.windowHandle();
  const std::optional<QMargins> announced =
      handle != nullptr ? FrameBeforeMapping(*handle) : std::nullopt;
  const QMargins assumed = announced ? *announced : EstimatedFrameMargins(window);
  PlaceCentred(window, assumed);
  new RecentreWhenFramed(window, assumed);  // owned by the window, gone once it has acted
}

}  // namespace varudov
