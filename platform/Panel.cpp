#include "platform/Panel.h"

#include <QPainter>
#include <QPalette>

namespace varudov {

namespace {

// One frame of one pixel: top and left in one colour, bottom and right in the other.
void DrawBevel(QPainter& painter, QRect rect, TPanelBevel bevel, const QPalette& palette) {
  if (bevel == bvNone) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor topLeft = bevel == bvRaised ? light : dark;
  const QColor bottomRight = bevel == bvRaised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottomRight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

TPanel::TPanel(QColor colour, TPanelBevel outer, TPanelBevel inner, QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  setPalette(palette);
  setAutoFillBackground(true);
  // A click on the panel is the panel's, not the window's beneath it.
  setAttribute(Qt::WA_NoMousePropagation);
}

void TPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QRect frame = rect();
  DrawBevel(painter, frame, outer_, palette());
  if (outer_ != bvNone) frame.adjust(1, 1, -1, -1);
  DrawBevel(painter, frame, inner_, palette());
}

}  // namespace varudov
