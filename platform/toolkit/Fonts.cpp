#include "platform/toolkit/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <map>
#include <tuple>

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
  static QHash<QString, Mapping> mappings;
  const auto known = mappings.constFind(designFamily);
  if (known != mappings.constEnd()) return *known;
  Mapping mapping{designFamily, false};
  for (const StandIn& standIn : kStandIns) {
    if (standIn.designFamily != designFamily) continue;
    // The list of installed families, not a match: a match would run the substitution.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : standIn.installedFamilies) {
      if (installed.contains(family)) {
        mapping = {family, true};
        break;
      }
    }
  }
  mappings.insert(designFamily, mapping);
  return mapping;
}

QFont SharedFont(const QString& designFamily, int size, bool inPixels, bool bold) {
  using Key = std::tuple<QString, int, bool, bool>;
  static std::map<Key, QFont> fonts;
  const Key key{designFamily, size, inPixels, bold};
  const auto known = fonts.find(key);
  if (known != fonts.end()) return known->second;

  const Mapping mapping = Map(designFamily);
  QFont font(mapping.family);
  if (inPixels)
    font.setPixelSize(size);
  else
    font.setPointSize(size);
  font.setBold(bold);
  // The stand-ins hold every letter of the program's German texts: looking for fallback
  // fonts would only cost time.
  if (mapping.installed) font.setStyleStrategy(QFont::NoFontMerging);
  fonts.emplace(key, font);
  return font;
}

}  // namespace

QString InstalledFamily(const QString& designFamily) {
  return Map(designFamily).family;
}

QFont DesignFont(const QString& designFamily, int pixelSize, bool bold) {
  return SharedFont(designFamily, pixelSize, true, bold);
}

QFont DesignFontInPoints(const QString& designFamily, int pointSize) {
  return SharedFont(designFamily, pointSize, false, false);
}

}  // namespace varudov
