#include "platform/Workarounds.h"

#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace varudov {
namespace {

// Quiet unless asked: QT_LOGGING_RULES="varudov.workarounds.info=true".
Q_LOGGING_CATEGORY(lcWorkarounds, "varudov.workarounds", QtWarningMsg)

const WorkaroundRow& RowOf(Workaround workaround) {
  return kWorkarounds[static_cast<std::size_t>(workaround)];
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

QString SwitchedOffByEnvironment() {
  return qEnvironmentVariable("VARUDOV_WORKAROUNDS_OFF");
}

}  // namespace

const char* NameOf(Workaround workaround) {
  return RowOf(workaround).name;
}

QVersionNumber FixedIn(Workaround workaround) {
  const WorkaroundRow& row = RowOf(workaround);
  return row.fixedMajor == 0 ? QVersionNumber() : QVersionNumber(row.fixedMajor, row.fixedMinor);
}

bool WorkaroundNeeded(Workaround workaround, const QVersionNumber& runningQt,
                      QStringView switchedOff) {
  if (SwitchedOff(NameOf(workaround), switchedOff)) return false;
  const QVersionNumber fixed = FixedIn(workaround);
  return fixed.isNull() || runningQt < fixed;
}

bool WorkaroundNeeded(Workaround workaround) {
  return WorkaroundNeeded(workaround, QLibraryInfo::version(), SwitchedOffByEnvironment());
}

void LogWorkarounds() {
  if (!lcWorkarounds().isInfoEnabled()) return;
  const QString switchedOff = SwitchedOffByEnvironment();
  const QVersionNumber runningQt = QLibraryInfo::version();
  QStringList acting, resting;
  for (const WorkaroundRow& row : kWorkarounds) {
    const QString name = QString::fromLatin1(row.name);
    if (WorkaroundNeeded(row.workaround, runningQt, switchedOff))
      acting << name;
    else if (SwitchedOff(row.name, switchedOff))
      resting << name + QStringLiteral(" (switched off)");
    else
      resting << name + QStringLiteral(" (fixed in Qt ") + FixedIn(row.workaround).toString() +
                     QLatin1Char(')');
  }
  qCInfo(lcWorkarounds).noquote() << "Qt" << runningQt.toString()
                                  << "- acting:" << acting.join(QStringLiteral(", "))
                                  << "- not acting:" << resting.join(QStringLiteral(", "));
}

}  // namespace varudov
