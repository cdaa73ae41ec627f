#include "platform/toolkit/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace varudov {
namespace {

struct StandIn {
  QString designFamily;
  QStringList installedFamilies;  // in order of preference
};

// Liberation Sans has the narrow metrics the layouts were made for; DejaVu Sans stands in
// where it is missing.
const StandIn kStandIns[] = {
    {QStringLiteral("MS Sans Serif"),
     {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
    {QStringLiteral("Kids"), {QStringLiteral("Comic Neue")}},
};

struct Mapping {
  QString family;
  bool installed;  // a stand-in that covers every text of the program
};

Mapping Map(const QString& designFamily) {
  for (const StandIn& standIn : kStandIns) {
    if (standIn.designFamily != designFamily) continue;
    // The list of installed families, not a match: a match would run the substitution.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : standIn.installedFamilies) {
      if (installed.contains(family)) return {family, true};
    }
  }
  return {designFamily, false};
}

QFont FontOf(const QString& designFamily, bool bold) {
  const Mapping mapping = Map(designFamily);
  QFont font(mapping.family);
  font.setBold(bold);
  // The stand-ins hold every letter of the program's German texts: looking for fallback
  // fonts would only cost time.
  if (mapping.installed) font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace

QString InstalledFamily(const QString& designFamily) {
  return Map(designFamily).family;
}

QFont DesignFont(const QString& designFamily, int pixelSize, bool bold) {
  QFont font = FontOf(designFamily, bold);
  font.setPixelSize(pixelSize);
  return font;
}

QFont DesignFontInPoints(const QString& designFamily, int pointSize) {
  QFont font = FontOf(designFamily, false);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace varudov
