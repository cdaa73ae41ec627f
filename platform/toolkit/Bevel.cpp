#include "platform/toolkit/Bevel.h"

#include <QPainter>

namespace varudov {

void DrawBevel(QPainter& painter, const BevelStrips& ring, QColor topLeft, QColor bottomRight) {
  painter.fillRect(ring.top, topLeft);
  painter.fillRect(ring.left, topLeft);
  painter.fillRect(ring.bottom, bottomRight);
  painter.fillRect(ring.right, bottomRight);
}

void DrawSunkenEdge(QPainter& painter, const std::array<BevelStrips, 2>& rings) {
  DrawBevel(painter, rings[0], kBevelShadow, kBevelHighlight);
  DrawBevel(painter, rings[1], kBevelDarkShadow, kBevelLight);
}

}  // namespace varudov
