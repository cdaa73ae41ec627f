// The bevels of the classic desktop: the one-pixel frames of panels and status-bar panels and
// the sunken two-pixel edge around the board. Drawn with filled rectangles in device pixels
// (DeviceLayout.h), so that a frame of one logical pixel stays whole and is one width on all
// four sides at any scale factor.
// Why not QFrame's frames: at scale 1 they are these pixels (QFrame::Box | Sunken with
// lineWidth 1 is TPanel's lowered-and-raised pair, Panel | Sunken a status panel, WinPanel |
// Sunken the board's edge with Dark, Light, Shadow and Midlight set to the colours below), but
// at QT_SCALE_FACTOR=2 Qt 6.4 draws them in device pixels: Box and Panel meet at the top-right
// and bottom-left corners on a diagonal instead of a 2 × 2 block of the bottom-right colour
// (12 pixels of a 369 × 193 panel, 4 of a status panel differ), and WinPanel draws each of
// its two lines one device pixel wide (7454 pixels of the 313 × 313 board differ).
#pragma once

#include <QColor>
#include <array>

#include "platform/toolkit/DeviceLayout.h"

class QPainter;

namespace varudov {

// The classic desktop's 3D colours.
inline const QColor kBevelShadow(128, 128, 128);
inline const QColor kBevelHighlight(255, 255, 255);
inline const QColor kBevelDarkShadow(64, 64, 64);
inline const QColor kBevelLight(212, 208, 200);

// One frame line of one logical pixel (BevelRing), with a painter in device pixels
// (UseDevicePixels): top and left in one colour, bottom and right in the other, which also
// takes the corners top-right and bottom-left. A lowered bevel is shadow over highlight, a
// raised one the other way round.
void DrawBevel(QPainter& painter, const BevelStrips& ring, QColor topLeft, QColor bottomRight);

// The sunken 3D edge of two rings around a control's client area, outside first: shadow over
// highlight outside, dark shadow over light inside.
void DrawSunkenEdge(QPainter& painter, const std::array<BevelStrips, 2>& rings);

}  // namespace varudov
