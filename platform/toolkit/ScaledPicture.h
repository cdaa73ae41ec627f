// A picture drawn at a device size of its own (DevicePictureSize) with a painter in device
// pixels: each device pixel takes the colour of the picture pixel nearest to it, so the picture
// stays crisp and shows no colour it does not have, and transparent pixels stay transparent.
// The scaled copy is made once and kept while the picture and the size stay.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include "platform/pictures/Bitmap.h"

class QPainter;

namespace varudov {

class TScaledPicture {
 public:
  void Draw(QPainter& painter, const TBitmap& picture, QPoint topLeft, QSize size);

 private:
  qint64 imageKey_ = 0;
  bool transparent_ = false;
  QImage scaled_;
};

}  // namespace varudov
