#include "platform/desktop/Workarounds.h"

#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

namespace varudov {
namespace {

struct Row {
  Workaround workaround;
  const char* name;
  int fixedMajor;  // 0: no fixed version known
  int fixedMinor;
};

constexpr Row kRows[] = {
    {Workaround::WaylandPointerFocus, "WaylandPointerFocus", 0, 0},
    {Workaround::WaylandFrameSettle, "WaylandFrameSettle", 6, 5},
    {Workaround::KeepUnmaximized, "KeepUnmaximized", 0, 0},
    {Workaround::KeyboardBack, "KeyboardBack", 0, 0},
    {Workaround::ExitWithoutTeardown, "ExitWithoutTeardown", 0, 0},
    {Workaround::WaylandModalHint, "WaylandModalHint", 0, 0},
    {Workaround::KeyboardToModal, "KeyboardToModal", 0, 0},
    {Workaround::NoCloseWhileBlocked, "NoCloseWhileBlocked", 0, 0},
    {Workaround::SpokenAnnouncements, "SpokenAnnouncements", 0, 0},
    {Workaround::BoardReadByCell, "BoardReadByCell", 0, 0},
    {Workaround::BoxTextOnButton, "BoxTextOnButton", 0, 0},
    {Workaround::ActivationAfterPopup, "ActivationAfterPopup", 0, 0},
    {Workaround::OwnTitleBar, "OwnTitleBar", 0, 0},
    {Workaround::SharedMemoryBuffers, "SharedMemoryBuffers", 0, 0},
};

const Row& RowOf(Workaround workaround) {
  for (const Row& row : kRows)
    if (row.workaround == workaround) return row;
  return kRows[0];  // unreachable: every value has its row
}

bool SwitchedOff(const char* name, QStringView switchedOff) {
  for (QStringView entry : switchedOff.split(QLatin1Char(','))) {
    entry = entry.trimmed();
    if (entry.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ||
        entry.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

}  // namespace

const char* NameOf(Workaround workaround) {
  return RowOf(workaround).name;
}

QVersionNumber FixedIn(Workaround workaround) {
  const Row& row = RowOf(workaround);
  return row.fixedMajor == 0 ? QVersionNumber() : QVersionNumber(row.fixedMajor, row.fixedMinor);
}

bool WorkaroundNeeded(Workaround workaround, const QVersionNumber& runningQt,
                      QStringView switchedOff) {
  if (SwitchedOff(NameOf(workaround), switchedOff)) return false;
  const QVersionNumber fixed = FixedIn(workaround);
  return fixed.isNull() || runningQt < fixed;
}

bool WorkaroundNeeded(Workaround workaround) {
  return WorkaroundNeeded(workaround, QLibraryInfo::version(),
                          qEnvironmentVariable("VARUDOV_WORKAROUNDS_OFF"));
}

}  // namespace varudov
