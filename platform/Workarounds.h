// Work-around switches: every place where the program makes up for a fault of the toolkit, the
// compositor or the screen reader is a row of the table below, with a block of its own in
// ARCHITECTURE.md ("Work-arounds"), and its site starts with a comment line
// "Work-around <name>" (scripts/check-workarounds holds the three together).
//
// Each can be switched off at run time, to see the fault it stands in for and to try whether
// a newer toolkit still needs it: VARUDOV_WORKAROUNDS_OFF names them, separated by commas, or
// says "all". A row acts only where the versions of what has the fault (the running Qt, not
// the one built against, or the installed Orca) are those with it. The log category
// "varudov.workarounds" names at start the rows that act and those that do not, for reports
// (QT_LOGGING_RULES="varudov.workarounds.info=true").
#pragma once

#include <QStringView>
#include <QVersionNumber>
#include <array>
#include <cstddef>

namespace varudov {

enum class Workaround {
  WaylandPointerFocus,    // Qt reports the move onto its Wayland title bar as a Leave
  WaylandFrameSettle,     // Qt 6.4 destroys a frame callback on two threads when a window hides
  KeepUnmaximized,        // Qt's Wayland title bar maximizes windows of fixed size
  KeyboardBack,           // nobody gives the keyboard back when a box closes
  WaylandReadSettle,      // Qt's Wayland client can hang in its teardown
  WaylandModalHint,       // Qt does not tell mutter that a box is modal
  KeyboardToModal,        // a Wayland compositor gives the keyboard to a window a box blocks
  NoCloseWhileBlocked,    // Qt's Wayland client closes a window that a box blocks
  SpokenAnnouncements,    // Qt 6.4 has no announcement; Orca 43 hears a notification that shows
  BoardReadByCell,        // Orca 43 reads a whole row of a table at every move up or down
  BoxTextOnButton,        // Orca 43 skips a box's text when a click it handles late opened it
  ActivationAfterPopup,   // Qt's Wayland activation crashes while a closed menu has the focus
  OwnTitleBar,            // Qt 6.4's Wayland title bar cuts titles under buttons it should not draw
  SharedMemoryBuffers,    // Qt 6.4 loads EGL on Wayland for windows that paint in shared memory
  DescriptionUnlikeName,  // Orca 48 drops a window's description that resembles its name
  FixedSizeIncrement,     // Qt's made-up resize steps cut a fixed window at a fractional scale
  Count                   // not a row: the number of rows
};

// Whose fault a row makes up for, and so whose version decides whether it acts.
enum class FaultOf {
  Qt,    // the running Qt (QLibraryInfo::version())
  Orca,  // the installed Orca, Debian's screen reader (its orca_platform.py)
};

struct WorkaroundRow {
  Workaround workaround;
  const char* name;  // as ARCHITECTURE.md, the sites and VARUDOV_WORKAROUNDS_OFF spell it
  FaultOf faultOf;
  int sinceMajor;  // the first version of faultOf with the fault; 0: every version before the fix
  int sinceMinor;
  int fixedMajor;  // the first version of faultOf without the fault; 0: none known
  int fixedMinor;
};

// One row a value of Workaround, in the enum's order.
inline constexpr std::array<WorkaroundRow, static_cast<std::size_t>(Workaround::Count)>
    kWorkarounds = {{
        {Workaround::WaylandPointerFocus, "WaylandPointerFocus", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::WaylandFrameSettle, "WaylandFrameSettle", FaultOf::Qt, 0, 0, 6, 5},
        {Workaround::KeepUnmaximized, "KeepUnmaximized", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::KeyboardBack, "KeyboardBack", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::WaylandReadSettle, "WaylandReadSettle", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::WaylandModalHint, "WaylandModalHint", FaultOf::Qt, 0, 0, 6, 8},
        {Workaround::KeyboardToModal, "KeyboardToModal", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::NoCloseWhileBlocked, "NoCloseWhileBlocked", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::SpokenAnnouncements, "SpokenAnnouncements", FaultOf::Qt, 0, 0, 6, 8},
        {Workaround::BoardReadByCell, "BoardReadByCell", FaultOf::Orca, 0, 0, 0, 0},
        {Workaround::BoxTextOnButton, "BoxTextOnButton", FaultOf::Orca, 0, 0, 48, 0},
        {Workaround::ActivationAfterPopup, "ActivationAfterPopup", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::OwnTitleBar, "OwnTitleBar", FaultOf::Qt, 0, 0, 0, 0},
        {Workaround::SharedMemoryBuffers, "SharedMemoryBuffers", FaultOf::Qt, 0, 0, 6, 8},
        {Workaround::DescriptionUnlikeName, "DescriptionUnlikeName", FaultOf::Orca, 48, 0, 0, 0},
        {Workaround::FixedSizeIncrement, "FixedSizeIncrement", FaultOf::Qt, 0, 0, 0, 0},
    }};

// A row left out or out of order would make a value read another row's name and version.
constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < kWorkarounds.size(); ++i)
    if (static_cast<std::size_t>(kWorkarounds[i].workaround) != i || !kWorkarounds[i].name)
      return false;
  return true;
}
static_assert(RowsFollowTheEnum(), "kWorkarounds holds one row per Workaround, in its order");

// The row's name, as the table, the sites and VARUDOV_WORKAROUNDS_OFF spell it.
const char* NameOf(Workaround workaround);

// The first version of the row's faultOf without the fault, or a null version where none is
// known; the first version with it, or a null version for every version before the fix.
QVersionNumber FixedIn(Workaround workaround);
QVersionNumber Since(Workaround workaround);

// The versions the rows' faults belong to.
struct FoundVersions {
  QVersionNumber qt;    // the running Qt
  QVersionNumber orca;  // the installed Orca; null where none is found (its rows then act)
};

// The versions of this process: the running Qt, and the Orca installed at the usual place, read
// once.
const FoundVersions& VersionsHere();

// Whether the work-around is to act with `versions` and `switchedOff` as the value of
// VARUDOV_WORKAROUNDS_OFF.
bool WorkaroundNeeded(Workaround workaround, const FoundVersions& versions,
                      QStringView switchedOff);

// The same for this process's versions and environment.
bool WorkaroundNeeded(Workaround workaround);

// Writes to the log category "varudov.workarounds" which rows act in this process and which do
// not, and why not (switched off, or not the version of the fault).
void LogWorkarounds();

}  // namespace varudov
