// Work-around WaylandPointerFocus: which of the program's surfaces the pointer is on, as the
// Wayland compositor tells it.
//
// Qt reports the move from a window's client area onto the title bar it draws itself as a
// Leave, and nothing when the pointer then leaves the title bar: its events cannot tell the
// title bar from the desktop. The compositor tells every pointer object a program holds for a
// seat when the pointer enters or leaves one of the program's surfaces, and a window's title
// bar is part of its surface. So the Wayland module holds a pointer object of its own, on Qt's
// connection, and listens to its enter and leave (module/PointerCrossings.h). Its events are
// dispatched on the main thread, with Qt's.
#pragma once

#include <memory>

class QWindow;

namespace varudov {

class WaylandPointerCrossings;

class WaylandPointerFocus {
 public:
  // Null unless the application runs on Qt's wayland platform, the Wayland module is loaded
  // and the work-around is not switched off.
  static std::unique_ptr<WaylandPointerFocus> Create();
  ~WaylandPointerFocus();

  WaylandPointerFocus(const WaylandPointerFocus&) = delete;
  WaylandPointerFocus& operator=(const WaylandPointerFocus&) = delete;

  // Whether the compositor has handed over a pointer yet; until then nothing is known.
  bool Listening() const;

  // Whether the pointer is on `window`'s surface (its decoration included) or on an open menu.
  bool OnWindowOrMenu(QWindow* window) const;

 private:
  explicit WaylandPointerFocus(std::unique_ptr<WaylandPointerCrossings> crossings);

  std::unique_ptr<WaylandPointerCrossings> crossings_;
};

}  // namespace varudov
