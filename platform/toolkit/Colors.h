// The named colours the window layouts use.
#pragma once

#include <QColor>

namespace varudov {

inline const QColor clBlack(0, 0, 0);
inline const QColor clGreen(0, 128, 0);
inline const QColor clLime(0, 255, 0);
inline const QColor clRed(255, 0, 0);
inline const QColor clYellow(255, 255, 0);
inline const QColor clBlue(0, 0, 255);
inline const QColor clSilver(192, 192, 192);

}  // namespace varudov
