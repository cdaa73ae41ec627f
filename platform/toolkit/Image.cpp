#include "platform/toolkit/Image.h"

#include <QEvent>
#include <QFile>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/Errors.h"
#include "platform/toolkit/DevicePainting.h"

namespace varudov {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::LoadPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(path.toStdString());
  picture_.LoadFromData(file.readAll());
  setFixedSize(picture_.Width(), picture_.Height());
  update();
}

void TImage::SetTransparent(bool transparent) {
  picture_.SetTransparent(transparent);
  update();
}

bool TImage::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), toolTip(), this, QRect(), kHintHidePauseMs);
    return true;
  }
  return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const DevicePlace place = PlaceOf(painter);
  UseDevicePixels(painter);
  const QSize size(picture_.Width(), picture_.Height());
  scaled_.Draw(painter, picture_, place.Device(rect()).topLeft(),
               DevicePictureSize(place.scale, size));
}

}  // namespace varudov
