// Loading and transparent drawing of Windows bitmaps. The pixels come from our own decoder
// (platform/pictures/BmpDecoder), so that every picture shows exactly what its file holds.
#include "platform/pictures/Bitmap.h"

#include <QBitmap>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/Errors.h"
#include "platform/pictures/BmpDecoder.h"

namespace varudov {
namespace {

// A picture of 4096 × 4096 pixels of 32 bits with its headers fits; a larger file is refused
// before it is read.
constexpr qint64 kMaxFileBytes = qint64{80} << 20;

}  // namespace

void TBitmap::LoadFromFile(const QString& fileName) {
  // Devices and pipes hold no bitmap; a pipe would not even open until someone writes to it.
  const QFileInfo info(fileName);
  if (info.exists() && !info.isFile() && !info.isDir()) throw EInvalidGraphic();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName.toStdString());
  if (file.size() > kMaxFileBytes) throw EInvalidGraphic();
  try {
    Load(file);
  } catch (const EInvalidGraphic&) {
    // A read that failed half-way is the file's fault, not the picture's.
    if (file.error() != QFileDevice::NoError) throw EFOpenError(fileName.toStdString());
    throw;
  }
}

void TBitmap::LoadFromData(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  Load(buffer);
}

void TBitmap::Load(QIODevice& device) {
  if (device.size() == 0) {
    // A file that claims no size but gives bytes all the same is no bitmap.
    if (!device.read(1).isEmpty()) throw EInvalidGraphic();
    image_ = QImage();
  } else {
    image_ = DecodeBmp(device);
  }
  UpdatePixmap();
}

void TBitmap::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  UpdatePixmap();
}

void TBitmap::Draw(QPainter& painter, int x, int y) const {
  if (pixmap_.isNull()) return;
  painter.drawPixmap(x, y, pixmap_);
}

void TBitmap::UpdatePixmap() {
  if (image_.isNull()) {
    pixmap_ = QPixmap();
    return;
  }
  pixmap_ = QPixmap::fromImage(image_);
  if (!transparent_) return;
  // The bottom-left pixel names the colour left out; a picture of one bit per pixel leaves out
  // white.
  const QRgb leftOut =
      image_.depth() == 1 ? qRgb(255, 255, 255) : image_.pixel(0, image_.height() - 1);
  pixmap_.setMask(QBitmap::fromImage(image_.createMaskFromColor(leftOut, Qt::MaskInColor)));
}

}  // namespace varudov
