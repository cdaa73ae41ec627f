#include "platform/toolkit/ScaledPicture.h"

#include <QPainter>

namespace varudov {

void TScaledPicture::Draw(QPainter& painter, const TBitmap& picture, QPoint topLeft, QSize size) {
  if (picture.Empty() || size.isEmpty()) return;
  const QSize own(picture.Width(), picture.Height());
  if (size == own) {
    picture.Draw(painter, topLeft.x(), topLeft.y());
    return;
  }
  const qint64 key = picture.Image().cacheKey();
  if (scaled_.size() != size || imageKey_ != key || transparent_ != picture.Transparent()) {
    // The picture as it draws itself, its left-out colour transparent, then scaled by the
    // nearest pixel.
    QImage drawn(own, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter onto(&drawn);
    picture.Draw(onto, 0, 0);
    onto.end();
    scaled_ = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    imageKey_ = key;
    transparent_ = picture.Transparent();
  }
  painter.drawImage(topLeft, scaled_);
}

}  // namespace varudov
