#include "platform/wayland/WaylandModalHint.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

#if VARUDOV_WAYLAND_NATIVE
#include "platform/Workarounds.h"
#include "platform/wayland/WaylandClient.h"
#include "platform/wayland/WaylandModule.h"
#endif

namespace varudov {

#if VARUDOV_WAYLAND_NATIVE

namespace {

bool gBound = false;

// Marks one window modal at each showing: a gtk_surface1 for its wl_surface, which Qt creates
// anew for every showing, and set_modal on it. Sent as the showing's first expose arrives: then
// Qt has given the surface its toplevel role (mutter ignores set_modal before), and the first
// frame, at which mutter decides where the window goes, follows from the expose.
class ModalMark : public QObject {
 public:
  ModalMark(WaylandModule& module, QWindow& window) : module_(module), window_(&window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose) Mark();
    return false;
  }

 private:
  void Mark() {
    wl_surface* surface = SurfaceOf(window_);
    if (!surface || surface == marked_) return;
    modal_.reset();  // the earlier showing's, released first
    modal_ = module_.MarkModal(surface);
    marked_ = surface;
  }

  WaylandModule& module_;
  QPointer<QWindow> window_;
  std::unique_ptr<WaylandModalSurface> modal_;
  wl_surface* marked_ = nullptr;  // the surface of the showing marked last
};

}  // namespace

void WaylandModalHint::Install() {
  WaylandModule* module = LoadedWaylandModule();
  if (!module || gBound || !WorkaroundNeeded(Workaround::WaylandModalHint)) return;
  gBound = module->BindGtkShell();
}

bool WaylandModalHint::Bound() {
  return gBound;
}

std::unique_ptr<QObject> WaylandModalHint::MarkModal(QWindow& window) {
  if (!Bound()) return nullptr;
  return std::make_unique<ModalMark>(*LoadedWaylandModule(), window);
}

#else  // built without the Wayland module

void WaylandModalHint::Install() {}
bool WaylandModalHint::Bound() {
  return false;
}
std::unique_ptr<QObject> WaylandModalHint::MarkModal(QWindow&) {
  return nullptr;
}

#endif

}  // namespace varudov
