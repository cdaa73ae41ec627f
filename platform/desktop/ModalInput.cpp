#include "platform/desktop/ModalInput.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/Workarounds.h"
#include "platform/wayland/WindowSystem.h"

namespace varudov {

bool BlockedByModalWindow(const QWindow& window) {
  const QWindow* modal = QGuiApplication::modalWindow();
  if (modal == nullptr) return false;
  for (const QWindow* own = &window; own != nullptr;
       own = own->transientParent() != nullptr ? own->transientParent() : own->parent()) {
    if (own == modal) return false;
  }
  return true;
}

void KeepKeyboardInModalWindow(QObject* parent) {
  if (!WorkaroundNeeded(Workaround::KeyboardToModal)) return;
  // Work-around KeyboardToModal: the compositor gave the keyboard to a window that a modal
  // window blocks.
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, parent, [](QWindow* focused) {
    if (focused == nullptr || focused->type() == Qt::Popup || !BlockedByModalWindow(*focused))
      return;
    // After the focus change has been delivered; on Wayland Qt asks for the activation through
    // xdg-activation, with a token for the surface that has the keyboard now.
    QPointer<QWindow> modal = QGuiApplication::modalWindow();
    QTimer::singleShot(0, modal, [modal] {
      if (modal && modal->isVisible() && QGuiApplication::focusWindow() != modal &&
          CanRequestActivation())
        modal->requestActivate();
    });
  });
}

bool IsCloseOfBlockedWindow(const QObject& receiver, const QEvent& event) {
  if (event.type() != QEvent::Close || !receiver.isWidgetType()) return false;
  const auto& widget = static_cast<const QWidget&>(receiver);
  const QWindow* handle = widget.isWindow() ? widget.windowHandle() : nullptr;
  // Work-around NoCloseWhileBlocked: Qt's Wayland client delivers the compositor's close request
  // to a window that a modal window blocks.
  return handle != nullptr && BlockedByModalWindow(*handle) &&
         WorkaroundNeeded(Workaround::NoCloseWhileBlocked);
}

}  // namespace varudov
