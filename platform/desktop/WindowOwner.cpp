#include "platform/desktop/WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <QWindow>
#include <optional>

#include "platform/desktop/WaylandModalHint.h"
#include "platform/desktop/WindowSystem.h"
#include "platform/desktop/Workarounds.h"

namespace varudov {
namespace {

QWidget* WidgetOf(const QWindow* handle) {
  if (handle == nullptr) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->windowHandle() == handle) return widget;
  return nullptr;
}

QWidget* OwnerOf(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr ? WidgetOf(handle->transientParent()) : nullptr;
}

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

}  // namespace

QWidget* OwnerOfNewWindow(const QWidget& window) {
  QWidget* owner = QApplication::activeWindow();
  // A box opened over a secondary window belongs to the main window, like the secondary
  // window itself; the chain is short and has no loops, as every owner was shown first.
  while (owner != nullptr && owner != &window) {
    QWidget* next = OwnerOf(*owner);
    if (next == nullptr) break;
    owner = next;
  }
  if (owner == &window || owner == nullptr) owner = VisibleMainWindow();
  return owner != &window ? owner : nullptr;
}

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
  if (previouslyActive_ && previouslyActive_->isVisible()) {
    previouslyActive_->activateWindow();
    previouslyActive_->raise();
  }
}

void KeepUnmaximized(QWidget& window) {
  if (!WorkaroundNeeded(Workaround::KeepUnmaximized)) return;
  static const char* const kWatched = "varudovKeptUnmaximized";
  if (window.property(kWatched).toBool()) return;
  window.setProperty(kWatched, true);
  new UnmaximizeOnRequest(window);  // owned by the window
}

}  // namespace varudov
