// The fonts of the window layouts. The layouts name their fonts by family ("MS Sans Serif",
// "Kids"), which this system does not have; each is mapped to the installed family that stands
// in for it, and the fonts are asked for by that family, so that no request has to be resolved
// through the system's font substitution. Qt shares the rest: equal QFonts resolve to one
// cached font engine, so nothing here keeps fonts of its own.
#pragma once

#include <QFont>
#include <QString>

namespace varudov {

// The installed family that stands in for a family of the layouts: the first of its
// stand-ins that is installed. A family without stand-ins, or none of whose stand-ins is
// installed, is asked for by its own name, and the system's substitution decides.
QString InstalledFamily(const QString& designFamily);

// A font of the layouts: family, character height in pixels, bold or not.
QFont DesignFont(const QString& designFamily, int pixelSize, bool bold);
// The same with the size in points.
QFont DesignFontInPoints(const QString& designFamily, int pointSize);

}  // namespace varudov
