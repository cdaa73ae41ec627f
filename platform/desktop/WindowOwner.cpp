#include "platform/desktop/WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <optional>

#include "platform/desktop/WaylandModalHint.h"
#include "platform/desktop/WindowSystem.h"
#include "platform/desktop/Workarounds.h"

namespace varudov {
namespace {

QWidget* VisibleMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && qobject_cast<QMainWindow*>(widget) != nullptr) return widget;
  return nullptr;
}

// Work-around KeepUnmaximized: watches the window's handle, which exists once the window is
// shown, for a maximized state.
//
// On Wayland, Qt's title bar asks the compositor directly, Qt sends a counter-request only once
// the compositor has answered with a maximized configuration, which Qt confirms at once, and the
// compositor heeds the counter-request only once a frame in that state has been committed. A
// window of fixed size would contradict that configuration and the compositor would end the
// connection; so for that moment the window takes the maximized size, the counter-request
// follows its first frame, and the window gets its fixed size back once the compositor has
// restored it.
class UnmaximizeOnRequest : public QObject {
 public:
  explicit UnmaximizeOnRequest(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && unmaximizeAfterFrame_) {
      unmaximizeAfterFrame_ = false;
      // Queued: the frame is committed once the painting has returned.
      QMetaObject::invokeMethod(this, &UnmaximizeOnRequest::Unmaximize, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Show && window_.windowHandle() != watched_) {
      watched_ = window_.windowHandle();
      connect(watched_, &QWindow::windowStateChanged, this, &UnmaximizeOnRequest::TurnBack);
      connect(watched_, &QWindow::widthChanged, this, &UnmaximizeOnRequest::RestoreFixedSize);
      connect(watched_, &QWindow::heightChanged, this, &UnmaximizeOnRequest::RestoreFixedSize);
    }
    return false;
  }

 private:
  void TurnBack() {
    if (watched_ == nullptr || window_.windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) return;
    if (!IsMaximized()) return;
    if (!OnWayland()) {
      Unmaximize();
    } else if (!fixedSize_) {  // asked for, not yet configured
      fixedSize_ = watched_->maximumSize();
      watched_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {  // configured maximized
      unmaximizeAfterFrame_ = true;
      window_.update();
    }
  }

  bool IsMaximized() const {
    return watched_ != nullptr &&
           (watched_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
  }

  void Unmaximize() {
    if (!IsMaximized()) return;
    watched_->setWindowStates(watched_->windowStates() &
                              ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }

  void RestoreFixedSize() {
    if (!fixedSize_ || watched_ == nullptr || watched_->size() != *fixedSize_ || IsMaximized())
      return;
    watched_->setMaximumSize(*fixedSize_);
    fixedSize_.reset();
  }

  QWidget& window_;
  QPointer<QWindow> watched_;
  std::optional<QSize> fixedSize_;  // while the window may take the maximized size
  bool unmaximizeAfterFrame_ = false;
};

// Qt's Wayland title bar, as far as Qt does not tell it: its three buttons of 18 px with 5 px
// between them and 8 px right of them, the title kept 5 px clear of them and drawn at 14 px
// (constants of the decoration plugin, which no interface reports).
constexpr int kButtonsAndGap = 3 * 18 + 2 * 5 + 8 + 5;
constexpr int kTitlePixelSize = 14;

// The borders that Qt's decoration draws around a window, as Qt reports them (through the
// platform window's frameMargins()) for a window it has decorated: read from the first visible
// one and kept, as every window gets the same decoration; none while no window is shown, or
// where the compositor draws the decorations.
QMargins DecorationMargins() {
  static QMargins measured;
  if (!measured.isNull()) return measured;
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (!window->isVisible() || window->handle() == nullptr) continue;
    const QMargins margins = window->frameMargins();
    if (margins.isNull()) continue;
    measured = margins;
    break;
  }
  return measured;
}

}  // namespace

QWidget* OwnerOfNewWindow(const QWidget& window) {
  // The window it is opened from: the modal window on top, the only one that takes input while
  // it is open (whether or not the window system has activated it yet), else the active window,
  // else, while none of the program's windows is active, the visible main window.
  for (QWidget* owner :
       {QApplication::activeModalWidget(), QApplication::activeWindow(), VisibleMainWindow()}) {
    if (owner != nullptr && owner != &window && owner->isVisible()) return owner;
  }
  return nullptr;
}

namespace {

// Activates the window again, if it is still shown. Where asking is not safe yet (a closed
// menu is still the focus window), once more after the events queued until now.
void GiveActivationBack(QPointer<QWidget> window, bool mayWait) {
  if (!window || !window->isVisible()) return;
  if (!CanRequestActivation()) {
    if (mayWait) QTimer::singleShot(0, window, [window] { GiveActivationBack(window, false); });
    return;
  }
  window->activateWindow();
  window->raise();
}

}  // namespace

OwnedShowing::OwnedShowing(QWidget& window) : previouslyActive_(QApplication::activeWindow()) {
  KeepUnmaximized(window);
  QWidget* owner = OwnerOfNewWindow(window);
  if (owner == nullptr) return;
  window.winId();  // the window's handle, to carry the owner when it is shown
  QWindow* handle = window.windowHandle();
  if (handle == nullptr) return;
  handle->setTransientParent(owner->windowHandle());
  // Work-around WaylandModalHint: mutter places a toplevel over its parent, and keeps the
  // keyboard in it, only when it knows the toplevel is a modal dialog.
  if (window.isModal()) modalMark_ = WaylandModalHint::MarkModal(*handle);
}

OwnedShowing::~OwnedShowing() {
  // Work-around KeyboardBack: without a window manager (X11, offscreen) nobody gives the
  // activation back when a box closes, and keys would go nowhere.
  if (!WorkaroundNeeded(Workaround::KeyboardBack)) return;
  GiveActivationBack(previouslyActive_, true);
}

int WidthForWholeTitle(const QString& title) {
  // Work-around WidthForWholeTitle: Qt's Wayland title bar (the bradient decoration) centres
  // the title over the whole surface and cuts it at the buttons.
  if (!OnWayland() || title.isEmpty() || !WorkaroundNeeded(Workaround::WidthForWholeTitle))
    return 0;
  const QMargins borders = DecorationMargins();
  if (borders.isNull()) return 0;  // no title bar of Qt's, or none shown yet
  const QFont laidOut = QGuiApplication::font();
  QFont drawn = laidOut;
  drawn.setPixelSize(kTitlePixelSize);
  const int centredWidth = QFontMetrics(laidOut).horizontalAdvance(title);
  const int drawnWidth = QFontMetrics(drawn).horizontalAdvance(title);
  // Centred over the whole surface, its right end must stay left of the buttons.
  const int surface = 2 * (kButtonsAndGap + drawnWidth) - centredWidth;
  return surface - borders.left() - borders.right() + 2;  // 2 px for rounding in the centring
}

void KeepUnmaximized(QWidget& window) {
  if (!WorkaroundNeeded(Workaround::KeepUnmaximized)) return;
  static const char* const kWatched = "varudovKeptUnmaximized";
  if (window.property(kWatched).toBool()) return;
  window.setProperty(kWatched, true);
  new UnmaximizeOnRequest(window);  // owned by the window
}

}  // namespace varudov
