// Work-around WaylandModalHint: mutter learns which windows are modal dialogs.
//
// Qt 6.4 tells a Wayland compositor a box's parent (xdg_toplevel.set_parent) but not that the box
// is modal; xdg-shell has no word for it. mutter (GNOME) places such a toplevel like any new
// window, below or beside the main window, and gives the keyboard to whichever window is clicked.
// GTK marks its dialogs modal through mutter's own protocol gtk_shell1 (gtk_surface1.set_modal),
// and mutter then places them over their parent and keeps the keyboard in them. So the Wayland
// module binds gtk_shell1 on Qt's connection where the compositor offers it (module/GtkShell.h),
// and this marks each modal box and secondary window so as it is shown, before its first frame.
// Compositors without gtk_shell1 (KWin, weston) are not asked anything.
#pragma once

#include <QObject>
#include <memory>

class QWindow;

namespace varudov {

class WaylandModalHint {
 public:
  // Binds the compositor's gtk_shell1 on Qt's connection: once, after the application object
  // exists and before the first box opens. Does nothing unless the application runs on Qt's
  // wayland platform, the Wayland module is loaded and the work-around is not switched off.
  static void Install();

  // Whether the compositor offered gtk_shell1 and it is bound (for the tests).
  static bool Bound();

  // While the returned object lives, `window` is marked modal for the compositor whenever it is
  // shown. Null where nothing is marked.
  static std::unique_ptr<QObject> MarkModal(QWindow& window);
};

}  // namespace varudov
