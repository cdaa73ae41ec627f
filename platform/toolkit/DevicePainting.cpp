#include "platform/toolkit/DevicePainting.h"

#include <QPainter>
#include <QWidget>

namespace varudov {

DevicePlace PlaceOf(const QPainter& painter) {
  // The device transform is the widget's logical place scaled: a whole logical position times
  // the scale, so dividing gives the whole position back.
  const QTransform toDevice = painter.deviceTransform();
  const qreal scale = toDevice.m11();
  return {scale, QPoint(qRound(toDevice.dx() / scale), qRound(toDevice.dy() / scale))};
}

DevicePlace PlaceOf(const QWidget& widget) {
  return {widget.devicePixelRatioF(), widget.mapTo(widget.window(), QPoint(0, 0))};
}

void UseDevicePixels(QPainter& painter) {
  painter.setWorldTransform(painter.deviceTransform().inverted());
}

}  // namespace varudov
