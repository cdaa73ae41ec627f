// Work-around switches: every place where the program makes up for a fault of the toolkit or
// the compositor is a row of the table "Work-arounds" in ARCHITECTURE.md, named by a value of
// Workaround, and its site starts with a comment line "Work-around <name>".
//
// Each can be switched off at run time, to see the fault it stands in for and to try whether
// a newer toolkit still needs it: VARUDOV_WORKAROUNDS_OFF names them, separated by commas, or
// says "all". One whose fault the toolkit has fixed in a known version acts only on an older
// toolkit (the version that runs, not the one built against).
#pragma once

#include <QStringView>
#include <QVersionNumber>

namespace varudov {

enum class Workaround {
  WaylandPointerFocus,   // Qt reports the move onto its Wayland title bar as a Leave
  WaylandFrameSettle,    // Qt 6.4 destroys a frame callback on two threads when a window hides
  KeepUnmaximized,       // Qt's Wayland title bar maximizes windows of fixed size
  KeyboardBack,          // nobody gives the keyboard back when a box closes
  ExitWithoutTeardown,   // Qt 6.4's Wayland client can hang in its teardown
  WaylandModalHint,      // Qt does not tell mutter that a box is modal
  KeyboardToModal,       // a Wayland compositor gives the keyboard to a window a box blocks
  NoCloseWhileBlocked,   // Qt's Wayland client closes a window that a box blocks
  SpokenAnnouncements,   // Orca 43 hears no change of a title, a label or a table cell from Qt
  BoardReadByCell,       // Orca 43 reads a whole row of a table at every move up or down
  BoxTextOnButton,       // Orca 43 skips a box's text when a click it handles late opened it
  ActivationAfterPopup,  // Qt's Wayland activation crashes while a closed menu has the focus
  OwnTitleBar,           // Qt 6.4's Wayland title bar cuts titles under buttons it should not draw
  SharedMemoryBuffers,   // Qt 6.4 loads EGL on Wayland for windows that paint in shared memory
};

// The row's name, as the table, the sites and VARUDOV_WORKAROUNDS_OFF spell it.
const char* NameOf(Workaround workaround);

// The first Qt version without the fault, or a null version where none is known.
QVersionNumber FixedIn(Workaround workaround);

// Whether the work-around is to act under Qt `runningQt` with `switchedOff` as the value of
// VARUDOV_WORKAROUNDS_OFF.
bool WorkaroundNeeded(Workaround workaround, const QVersionNumber& runningQt,
                      QStringView switchedOff);

// The same for the Qt that runs and this process's environment.
bool WorkaroundNeeded(Workaround workaround);

}  // namespace varudov
