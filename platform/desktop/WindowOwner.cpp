#include "platform/desktop/WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVersionNumber>
#include <QWindow>
#include <optional>

#include "platform/Workarounds.h"
#include "platform/wayland/WaylandModalHint.h"
#include "platform/wayland/WindowSystem.h"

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
    } else if (!fixedSize_) {  // asked for (Qt 6.4), or already configured (later Qt)
      fixedSize_ = watched_->maximumSize();
      watched_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
      // Qt 6.4 reports the state once as asked for and again as configured; later Qt only
      // once the compositor has configured it.
      if (QLibraryInfo::version() >= QVersionNumber(6, 5)) {
        unmaximizeAfterFrame_ = true;
        window_.update();
      }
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

void KeepUnmaximized(QWidget& window) {
  if (!WorkaroundNeeded(Workaround::KeepUnmaximized)) return;
  static const char* const kWatched = "varudovKeptUnmaximized";
  if (window.property(kWatched).toBool()) return;
  window.setProperty(kWatched, true);
  new UnmaximizeOnRequest(window);  // owned by the window
}

}  // namespace varudov
