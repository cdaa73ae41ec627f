#include "platform/toolkit/Bevel.h"

#include <QPainter>
#include <QRect>

namespace varudov {

void DrawBevel(QPainter& painter, const QRect& rect, QColor topLeft, QColor bottomRight) {
  painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
  painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
  painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
  painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
}

void DrawSunkenEdge(QPainter& painter, const QRect& rect) {
  DrawBevel(painter, rect, kBevelShadow, kBevelHighlight);
  DrawBevel(painter, rect.adjusted(1, 1, -1, -1), kBevelDarkShadow, kBevelLight);
}

}  // namespace varudov
