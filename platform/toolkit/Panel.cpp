#include "platform/toolkit/Panel.h"

#include <QPainter>
#include <QPalette>

#include "platform/toolkit/Bevel.h"
#include "platform/toolkit/DevicePainting.h"

namespace varudov {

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
  const DevicePlace place = PlaceOf(painter);
  UseDevicePixels(painter);
  const int line = DeviceLineWidth(place.scale);
  QRect frame = place.Device(rect());
  for (const TPanelBevel bevel : {outer_, inner_}) {
    if (bevel == bvNone) continue;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    if (bevel == bvRaised)
      DrawBevel(painter, BevelRing(frame, line), light, dark);
    else
      DrawBevel(painter, BevelRing(frame, line), dark, light);
    frame.adjust(line, line, -line, -line);
  }
}

}  // namespace varudov
