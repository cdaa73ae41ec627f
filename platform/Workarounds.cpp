#include "platform/Workarounds.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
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

// Debian's orca package keeps its version here ("version     = \"48.1\"").
constexpr const char* kOrcaPlatformFile = "/usr/lib/python3/dist-packages/orca/orca_platform.py";

QVersionNumber InstalledOrca() {
  QFile file{QString::fromLatin1(kOrcaPlatformFile)};
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  static const QRegularExpression kVersion(QStringLiteral("^version\\s*=\\s*\"([0-9.]+)\""),
                                           QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = kVersion.match(QString::fromUtf8(file.read(64 * 1024)));
  return match.hasMatch() ? QVersionNumber::fromString(match.captured(1)) : QVersionNumber();
}

QVersionNumber VersionOf(int major, int minor) {
  return major == 0 ? QVersionNumber() : QVersionNumber(major, minor);
}

const char* FaultOfName(FaultOf faultOf) {
  return faultOf == FaultOf::Orca ? "Orca" : "Qt";
}

// Whether the versions are those with the row's fault.
bool FaultThere(const WorkaroundRow& row, const FoundVersions& versions) {
  const QVersionNumber& found = row.faultOf == FaultOf::Orca ? versions.orca : versions.qt;
  if (found.isNull()) return true;  // not known: as if it had the fault
  const QVersionNumber since = VersionOf(row.sinceMajor, row.sinceMinor);
  const QVersionNumber fixed = VersionOf(row.fixedMajor, row.fixedMinor);
  return (since.isNull() || found >= since) && (fixed.isNull() || found < fixed);
}

// "fixed in Qt 6.5" or "before Orca 48".
QString WhyNotActing(const WorkaroundRow& row, const FoundVersions& versions) {
  const QString of = QString::fromLatin1(FaultOfName(row.faultOf));
  const QVersionNumber& found = row.faultOf == FaultOf::Orca ? versions.orca : versions.qt;
  const QVersionNumber fixed = VersionOf(row.fixedMajor, row.fixedMinor);
  if (!fixed.isNull() && found >= fixed)
    return QStringLiteral("fixed in ") + of + QLatin1Char(' ') + fixed.toString();
  return QStringLiteral("before ") + of + QLatin1Char(' ') +
         VersionOf(row.sinceMajor, row.sinceMinor).toString();
}

}  // namespace

const char* NameOf(Workaround workaround) {
  return RowOf(workaround).name;
}

QVersionNumber FixedIn(Workaround workaround) {
  const WorkaroundRow& row = RowOf(workaround);
  return VersionOf(row.fixedMajor, row.fixedMinor);
}

QVersionNumber Since(Workaround workaround) {
  const WorkaroundRow& row = RowOf(workaround);
  return VersionOf(row.sinceMajor, row.sinceMinor);
}

const FoundVersions& VersionsHere() {
  static const FoundVersions versions{QLibraryInfo::version(), InstalledOrca()};
  return versions;
}

bool WorkaroundNeeded(Workaround workaround, const FoundVersions& versions,
                      QStringView switchedOff) {
  if (SwitchedOff(NameOf(workaround), switchedOff)) return false;
  return FaultThere(RowOf(workaround), versions);
}

bool WorkaroundNeeded(Workaround workaround) {
  return WorkaroundNeeded(workaround, VersionsHere(), SwitchedOffByEnvironment());
}

void LogWorkarounds() {
  if (!lcWorkarounds().isInfoEnabled()) return;
  const QString switchedOff = SwitchedOffByEnvironment();
  const FoundVersions& versions = VersionsHere();
  QStringList acting, resting;
  for (const WorkaroundRow& row : kWorkarounds) {
    const QString name = QString::fromLatin1(row.name);
    if (WorkaroundNeeded(row.workaround, versions, switchedOff)) {
      acting << name;
    } else if (SwitchedOff(row.name, switchedOff)) {
      resting << name + QStringLiteral(" (switched off)");
    } else {
      resting << name + QStringLiteral(" (") + WhyNotActing(row, versions) + QLatin1Char(')');
    }
  }
  qCInfo(lcWorkarounds).noquote() << "Qt" << versions.qt.toString() << "- Orca"
                                  << (versions.orca.isNull() ? QStringLiteral("none found")
                                                             : versions.orca.toString())
                                  << "- acting:" << acting.join(QStringLiteral(", "))
                                  << "- not acting:" << resting.join(QStringLiteral(", "));
}

}  // namespace varudov
