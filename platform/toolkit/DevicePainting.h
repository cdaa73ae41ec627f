// Painting a control in whole device pixels (DeviceLayout.h): where the painter puts the
// widget, and the painter turned from logical to device pixels.
#pragma once

#include "platform/toolkit/DeviceLayout.h"

class QPainter;
class QWidget;

namespace varudov {

// The place a painter just begun on a widget paints it at: in its window on the screen, at
// the origin of the pixmap when it is grabbed.
DevicePlace PlaceOf(const QPainter& painter);

// The widget's place in its window, where the pointer's positions are measured.
DevicePlace PlaceOf(const QWidget& widget);

// Turns a painter that has not been transformed yet to device pixels: one unit is one device
// pixel, and (0, 0) the device's first.
void UseDevicePixels(QPainter& painter);

}  // namespace varudov
