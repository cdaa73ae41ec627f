// The bevels of the classic desktop: the one-pixel frames of panels and status-bar panels and
// the sunken two-pixel edge around the board. Drawn with filled rectangles, so that a frame
// of one logical pixel stays whole at any scale factor.
#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace varudov {

// The classic desktop's 3D colours.
inline const QColor kBevelShadow(128, 128, 128);
inline const QColor kBevelHighlight(255, 255, 255);
inline const QColor kBevelDarkShadow(64, 64, 64);
inline const QColor kBevelLight(212, 208, 200);

// One frame of one pixel along the rectangle's edge: top and left in one colour, bottom and
// right in the other, which also takes the corners top-right and bottom-left. A lowered
// bevel is shadow over highlight, a raised one the other way round.
void DrawBevel(QPainter& painter, const QRect& rect, QColor topLeft, QColor bottomRight);

// The sunken 3D edge of two pixels around a control's client area: shadow over highlight
// outside, dark shadow over light inside.
void DrawSunkenEdge(QPainter& painter, const QRect& rect);

}  // namespace varudov
